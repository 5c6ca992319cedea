/*
 * Holds the process's one advert, game-service and URL-opener object, each built on first request
 * if nothing has been installed. Getters and installers work on the same slots behind Current(),
 * so an install shows at the next getter call, and an emptied slot makes that call build a
 * headless default.
 */
#include "game/mobile/MobileServices.h"

#include <utility>

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/DesktopGameServices.h"
#include "game/mobile/DesktopUrlOpener.h"

namespace VarnelGames {

namespace {

struct Installed {
    std::unique_ptr<Adverts> adverts;
    std::unique_ptr<GameServices> games;
    std::unique_ptr<UrlOpener> urls;
};

// Built on the first call, so a getter works even during another file's static initialisation.
Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

Adverts& MobileServices::Ads() {
    auto& adverts = Current().adverts;
    if (!adverts) adverts = std::make_unique<DesktopAdverts>();
    return *adverts;
}

GameServices& MobileServices::Games() {
    auto& games = Current().games;
    if (!games) games = std::make_unique<DesktopGameServices>();
    return *games;
}

UrlOpener& MobileServices::Urls() {
    auto& urls = Current().urls;
    if (!urls) urls = std::make_unique<DesktopUrlOpener>(false);
    return *urls;
}

void MobileServices::InstallAdverts(std::unique_ptr<Adverts> adverts) {
    // The old object is destroyed here, so a reference taken earlier from Ads() must not be used
    // afterwards; the other two installers work the same way.
    Current().adverts = std::move(adverts);
}

void MobileServices::InstallGameServices(std::unique_ptr<GameServices> games) {
    Current().games = std::move(games);
}

void MobileServices::InstallUrlOpener(std::unique_ptr<UrlOpener> urls) { Current().urls = std::move(urls); }

void MobileServices::InstallDesktop(AdvertMode mode, bool window) {
    InstallAdverts(std::make_unique<DesktopAdverts>(mode));
    InstallGameServices(std::make_unique<DesktopGameServices>());
    InstallUrlOpener(std::make_unique<DesktopUrlOpener>(window));
}

void MobileServices::Reset() {
    InstallAdverts(nullptr);
    InstallGameServices(nullptr);
    InstallUrlOpener(nullptr);
}

}  // namespace VarnelGames
