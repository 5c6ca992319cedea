#include "game/scenes/ScreenOverlays.h"

#include "game/scenes/WidgetKit.h"
#include "game/scenes/WidgetMotion.h"
#include "game/screens/AdvertPanel.h"
#include "game/screens/LeaderboardPanel.h"

namespace VarnelGames {

namespace {

using engine::Color;
using engine::UIRect;
using engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
// The banner at the bottom stands beside the knife that waits in the middle (40 units wide, its
// right side 380 units from the left), with room to spare; the picture is 6.4 to 1.
constexpr Vector2 kBannerSize{300.0f, 47.0f};

template <auto Method, class Panel>
void Bind(engine::UIButton& button, Panel& panel) {
    button.AddListener(engine::Listener<>::Bind<Method>(&panel));
}

AdvertPanel& BuildAdverts(engine::SceneObject& canvas) {
    UIRect& root = widgets::Fill(canvas, "Adverts");
    auto& panel = root.Owner().AddComponent<AdvertPanel>();

    // The banner: placed at the bottom or the top edge by the panel, as the advert asked.
    UIRect& banner = widgets::Put(root.Owner(), "BannerStrip", {1.0f, 0.0f}, {0.0f, 0.0f}, kBannerSize);
    widgets::Picture(banner, "advert_banner", {6.4f, 1.0f});
    banner.Owner().SetActive(false);
    panel.bannerStrip = &banner;

    UIRect& full = widgets::Fill(root.Owner(), "FullScreenAdvert");
    widgets::Shade(full, {0.02f, 0.02f, 0.03f, 1.0f});
    widgets::PressBlocker(full);
    widgets::Picture(widgets::Put(full.Owner(), "Picture", kCentre, {0.0f, -20.0f}, {603.0f, 1072.0f}),
                     "advert_full", {9.0f, 16.0f});
    // The title keeps clear of the close button in the corner, "REWARDED ADVERT" too.
    panel.advertTitleTxt =
        &widgets::Label(widgets::Put(full.Owner(), "Title", kTop, {0.0f, -70.0f}, {460.0f, 70.0f}), "ADVERT",
                        {40.0f, true}, "advertTitleTxt");
    panel.advertTimeTxt = &widgets::Label(
        widgets::Put(full.Owner(), "Time", {0.5f, 0.0f}, {0.0f, 44.0f}, {600.0f, 60.0f}), "",
        {40.0f, true, engine::TextAlign::Centre, {1.0f, 0.84f, 0.32f, 1.0f}}, "advertTimeTxt");
    auto& close = widgets::Button(
        widgets::Put(full.Owner(), "CloseAdvertBtn", {1.0f, 1.0f}, {-66.0f, -70.0f}, {96.0f, 96.0f}),
        "button_close", "CloseAdvertBtn");
    Bind<&AdvertPanel::CloseAdvertBtn>(close, panel);
    close.isDefault = true;
    full.Owner().SetActive(false);
    panel.fullScreenAdvert = &full.Owner();
    return panel;
}

LeaderboardPanel& BuildLeaderboard(engine::SceneObject& canvas) {
    engine::SceneObject& root = widgets::Fill(canvas, "Leaderboard").Owner();
    auto& panel = root.AddComponent<LeaderboardPanel>();

    UIRect& board = widgets::Fill(root, "LeaderboardUI");
    motion::FadeIn(widgets::Shade(board, {0.03f, 0.02f, 0.04f, 0.75f}));
    widgets::PressBlocker(board);
    UIRect& card = widgets::Put(board.Owner(), "Card", kCentre, {0.0f, 40.0f}, {560.0f, 700.0f});
    widgets::Picture(card, "panel", {4.0f, 5.0f});
    motion::PopIn(card.Owner());
    // Narrower than the card's inner frame, so the title keeps clear of its border.
    widgets::Label(widgets::Put(card.Owner(), "Title", kTop, {0.0f, -110.0f}, {400.0f, 80.0f}), "LEADERBOARD",
                   {52.0f, true});
    panel.leaderboardScoreTxt = &widgets::Label(
        widgets::Put(card.Owner(), "Score", kCentre, {0.0f, 40.0f}, {460.0f, 80.0f}), "",
        {48.0f, true, engine::TextAlign::Centre, {1.0f, 0.84f, 0.32f, 1.0f}}, "leaderboardScoreTxt");
    UIRect& hint = widgets::Put(card.Owner(), "EmptyHint", kCentre, {0.0f, -50.0f}, {460.0f, 100.0f});
    widgets::Label(widgets::Put(hint.Owner(), "Line", kTop, {0.0f, -25.0f}, {460.0f, 50.0f}),
                   "Your record shows here", {34.0f, false});
    widgets::Label(widgets::Put(hint.Owner(), "Line", kTop, {0.0f, -75.0f}, {460.0f, 50.0f}),
                   "after your next game", {34.0f, false});
    hint.Owner().SetActive(false);
    panel.emptyHint = &hint.Owner();
    auto& close = widgets::Button(
        widgets::Put(card.Owner(), "CloseLeaderboardBtn", {0.5f, 0.0f}, {0.0f, 130.0f}, {120.0f, 120.0f}),
        "button_close", "CloseLeaderboardBtn");
    Bind<&LeaderboardPanel::CloseLeaderboardBtn>(close, panel);
    close.isDefault = true;
    board.Owner().SetActive(false);
    panel.leaderboardUI = &board.Owner();
    return panel;
}

}  // namespace

ScreenOverlays BuildScreenOverlays(engine::SceneObject& canvas) {
    ScreenOverlays overlays;
    // The leaderboard under the adverts: an advert can come while it is open.
    overlays.leaderboard = &BuildLeaderboard(canvas);
    overlays.adverts = &BuildAdverts(canvas);
    return overlays;
}

}  // namespace VarnelGames
