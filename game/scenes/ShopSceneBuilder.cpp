#include "game/scenes/ShopSceneBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Listener.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

#include "game/scenes/BurstLook.h"
#include "game/scenes/Layout.h"
#include "game/scenes/PauseOverlayBuilder.h"
#include "game/scenes/SceneBackdrop.h"
#include "game/scenes/WidgetMotion.h"
#include "game/screens/CharacterHandler.h"
#include "game/screens/CharacterInfo.h"
#include "game/screens/CoinCounterPulse.h"
#include "game/services/CharacterManager.h"

namespace VarnelGames {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

// The shop on the 720 x 1280 canvas: the title, Back and the balance along the top; the viewed
// knife large in its frame in the middle, its price and its button below it; the grid of knives
// in a tray along the bottom, four to a row, so that ten knives take three rows and scroll.
constexpr Vector2 kBackSize{110.0f, 110.0f};
constexpr Vector2 kFrameSize{285.0f, 380.0f};  // the frame's picture is 3:4
constexpr float kFrameInset = 44.0f;
constexpr Vector2 kActionSize{120.0f, 120.0f};
constexpr Vector2 kTraySize{640.0f, 380.0f};
constexpr float kTrayBottom = 30.0f;
constexpr Vector2 kCellSize{140.0f, 140.0f};
constexpr Vector2 kCellSpacing{20.0f, 20.0f};
constexpr float kTrayPadding = 10.0f;
constexpr int kColumns = 4;
constexpr float kEntryInset = 14.0f;

constexpr Color kText{1.0f, 0.96f, 0.88f, 1.0f};
constexpr Color kEntryColor{0.62f, 0.45f, 0.3f, 1.0f};     // an entry's tile: light wood
constexpr Color kHighlightColor{1.0f, 0.84f, 0.4f, 1.0f};  // the viewed entry's: gold
constexpr Color kTrayColor{0.0f, 0.0f, 0.0f, 0.3f};
// The scroll bar beside the tray: a faint track and a light thumb.
constexpr float kTrackWidth = 8.0f;
constexpr float kTrackGap = 6.0f;
constexpr float kFadeHeight = 90.0f;
constexpr Color kTrackColor{1.0f, 0.96f, 0.88f, 0.15f};
constexpr Color kThumbColor{1.0f, 0.96f, 0.88f, 0.8f};

// An object under `parent`, its anchor and pivot at `anchor` of the parent, `position` away.
engine::UIRect& Placed(engine::Engine& engine, SceneObject& parent, const std::string& name, Vector2 anchor,
                       Vector2 position, Vector2 size) {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    engine::UIRect& rect = o.AddComponent<engine::UIRect>();
    rect.Place(anchor, position, size);
    return rect;
}

engine::UIImage& Picture(engine::UIRect& rect, const std::string& picture) {
    return rect.Owner().AddComponent<engine::UIImage>(engine::Sprite(picture, {1.0f, 1.0f}));
}

engine::UIText& Text(engine::UIRect& rect, std::string line, float size, engine::TextAlign alignment) {
    engine::UIText& text = rect.Owner().AddComponent<engine::UIText>(std::move(line), size);
    text.bold = true;
    text.color = kText;
    text.alignment = alignment;
    text.bestFit = true;
    text.minFontSize = size / 2.0f;
    return text;
}

template <auto Handler>
engine::UIButton& Button(engine::UIRect& rect, const std::string& picture, const char* traceName,
                         CharacterHandler& handler) {
    Picture(rect, picture);
    engine::UIButton& button = rect.Owner().AddComponent<engine::UIButton>();
    button.traceName = traceName;
    button.AddListener(engine::Listener<>::Bind<Handler>(&handler));
    return button;
}

// A coin and a number beside it, the pair centred on `anchor` + `position` of the parent.
engine::UIText& CoinCount(engine::Engine& engine, SceneObject& parent, const std::string& name,
                          Vector2 anchor, Vector2 position, float height, const char* traceName) {
    engine::UIRect& group = Placed(engine, parent, name, anchor, position, {height * 4.0f, height});
    Picture(Placed(engine, group.Owner(), "coin_icon", {0.0f, 0.5f}, {}, {height * 0.9f, height * 0.9f}),
            "coin_icon");
    engine::UIRect& number = Placed(engine, group.Owner(), name + "Txt", {0.0f, 0.5f}, {height * 1.1f, 0.0f},
                                    {height * 2.9f, height});
    engine::UIText& text = Text(number, "0", height * 0.8f, engine::TextAlign::Left);
    text.traceName = traceName;
    return text;
}

// The burst of a purchase: pale gold sparks all around the large knife.
constexpr BurstLook kUnlockedBurst{.burstCount = 48,
                                   .startLifetimeMultiplier = 1.0f,
                                   .startLifetimeMin = 0.5f,
                                   .shape = engine::ParticleShape::Circle,
                                   .shapeRadius = 0.6f,
                                   .startSpeed = {2.0f, 6.0f},
                                   .startSize = {0.1f, 0.25f},
                                   .endSizeScale = 0.3f,
                                   .gravityModifier = 0.3f,
                                   .startRotationMax = 360.0f,
                                   .angularSpeed = {-360.0f, 360.0f},
                                   .startColor = {1.0f, 0.92f, 0.5f, 1.0f},
                                   .endColor = {1.0f, 1.0f, 1.0f, 0.0f}};

engine::ParticleSystem& MakeUnlockedParticle(engine::Engine& engine) {
    auto& p = kUnlockedBurst.AddTo(engine.CreateObject("UnlockedParticle"), 41);
    // Over the shop's widgets: the burst rises in front of the knife just bought.
    p.sortingLayer = engine::Canvas::kDefaultSortingLayer + 1;
    return p;
}

}  // namespace

std::vector<engine::Ref<SceneObject>> ShopSceneBuilder::CreateEntryTemplates(engine::Engine& engine,
                                                                             const KnifeData& knives) {
    std::vector<engine::Ref<SceneObject>> entries;
    for (std::size_t i = 0; i < knives.knives.size(); ++i) {
        const KnifeRecord& knife = knives.knives[i];
        SceneObject& entry = engine.CreateTemplate("ShopEntry" + std::to_string(i));
        entry.AddComponent<engine::UIRect>().sizeDelta = kCellSize;  // the grid places it
        entry.AddComponent<engine::UIImage>(engine::Sprite("shop_entry", {1.0f, 1.0f})).color = kEntryColor;
        auto& info = entry.AddComponent<CharacterInfo>();
        info.characterSequenceNumber = static_cast<int32_t>(i);
        info.characterName = knife.name;
        info.characterPrice = knife.price;
        info.isFree = knife.free;
        auto& button = entry.AddComponent<engine::UIButton>();
        button.traceName = "HandleOnClick";
        button.AddListener(engine::Listener<>::Bind<&CharacterInfo::HandleOnClick>(&info));

        // The thrown knife takes this picture, size and all, when the knife is chosen.
        SceneObject& picture = engine.CreateTemplate("KnifePicture");
        picture.GetTransform().SetParent(&entry.GetTransform(), false);
        picture.AddComponent<engine::UIRect>().Stretch(kEntryInset);
        auto& image =
            picture.AddComponent<engine::UIImage>(engine::Sprite(knife.picture, Layout::kKnifeSize));
        image.preserveAspect = true;
        image.raycastTarget = false;
        entries.emplace_back(&entry);
    }
    return entries;
}

void ShopSceneBuilder::AddCharacterManager(engine::Engine& engine,
                                           const std::vector<engine::Ref<SceneObject>>& entries) {
    engine.CreateObject("CharacterManager").AddComponent<CharacterManager>().characters = entries;
}

void ShopSceneBuilder::BuildCharacterScene(engine::Engine& engine) {
    SceneBackdrop::Build(engine);

    CharacterHandler& handler = engine.CreateObject("CharacterHandler").AddComponent<CharacterHandler>();
    handler.selectedKnifeColor = kHighlightColor;
    CharacterHandler::Parts parts;

    SceneObject& canvas = engine.CreateObject("ShopCanvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& shop = engine.CreateObject("shop");
    shop.GetTransform().SetParent(&canvas.GetTransform(), false);
    shop.AddComponent<engine::UIRect>().Stretch();

    // Along the top.
    auto& back = Button<&CharacterHandler::BackBtn>(
        Placed(engine, shop, "BackButton", {0.0f, 1.0f}, {25.0f, -25.0f}, kBackSize), "button_back",
        "BackBtn", handler);
    back.isDefault = true;  // Enter and a pad's A go back to the game
    Text(Placed(engine, shop, "Title", {0.5f, 1.0f}, {0.0f, -35.0f}, {420.0f, 90.0f}), "KNIFE SHOP", 64.0f,
         engine::TextAlign::Centre);
    parts.totalCoinTxt =
        &CoinCount(engine, shop, "TotalCoin", {0.5f, 1.0f}, {0.0f, -140.0f}, 64.0f, "totalCoinTxt");
    // A price paid shows where the coins are counted.
    SceneObject& wallet = parts.totalCoinTxt->Owner().GetTransform().Parent()->Owner();
    auto& pulse = wallet.AddComponent<CoinCounterPulse>();
    pulse.animator = &motion::Pulse(wallet);
    pulse.pulseState = motion::kPulse;

    // The viewed knife, its name, its price and what can be done with it.
    parts.knifeNameTxt =
        &Text(Placed(engine, shop, "KnifeName", {0.5f, 0.5f}, {0.0f, 412.0f}, {560.0f, 44.0f}), "", 38.0f,
              engine::TextAlign::Centre);
    parts.knifeNameTxt->traceName = "knifeNameTxt";
    engine::UIRect& frame = Placed(engine, shop, "KnifeFrame", {0.5f, 0.5f}, {0.0f, 180.0f}, kFrameSize);
    Picture(frame, "shop_frame").raycastTarget = false;
    engine::UIRect& large = Placed(engine, frame.Owner(), "SelectedKnife", {0.5f, 0.5f}, {}, {});
    large.Stretch(kFrameInset);
    auto& selected = large.Owner().AddComponent<engine::UIImage>();
    selected.preserveAspect = true;
    selected.raycastTarget = false;
    parts.selectedKnife = &selected;
    engine::UIText& price =
        CoinCount(engine, shop, "CharacterPrice", {0.5f, 0.5f}, {0.0f, -55.0f}, 56.0f, "characterPriceTxt");
    parts.characterPriceTxt = &price;
    parts.characterPriceUI = &price.GetTransform().Parent()->Owner();
    parts.unlockBtn = &Button<&CharacterHandler::UnlockBtn>(
                           Placed(engine, shop, "UnlockButton", {0.5f, 0.5f}, {0.0f, -160.0f}, kActionSize),
                           "button_unlock", "UnlockBtn", handler)
                           .Owner();
    parts.selectBtn = &Button<&CharacterHandler::SelectBtn>(
                           Placed(engine, shop, "SelectButton", {0.5f, 0.5f}, {0.0f, -160.0f}, kActionSize),
                           "button_select", "SelectBtn", handler)
                           .Owner();
    // Where Unlock would be, for a knife the balance cannot buy yet.
    parts.missingCoinsTxt =
        &Text(Placed(engine, shop, "MissingCoins", {0.5f, 0.5f}, {0.0f, -160.0f}, {560.0f, 60.0f}), "", 40.0f,
              engine::TextAlign::Centre);
    parts.missingCoinsTxt->traceName = "missingCoinsTxt";
    engine::Ref<SceneObject> missing = &parts.missingCoinsTxt->Owner();
    // Hidden until the controller shows the knife it opens on.
    for (const engine::Ref<SceneObject>* hidden :
         {&parts.characterPriceUI, &parts.unlockBtn, &parts.selectBtn, &missing}) {
        (*hidden)->SetActive(false);
    }

    // The tray of knives: a drag scrolls it when its rows are taller than it.
    engine::UIRect& tray = Placed(engine, shop, "KnifeTray", {0.5f, 0.0f}, {0.0f, kTrayBottom}, kTraySize);
    tray.Owner().AddComponent<engine::UIImage>().color = kTrayColor;
    auto& scroll = tray.Owner().AddComponent<engine::UIScrollView>();
    engine::UIRect& content = Placed(engine, tray.Owner(), "Content", {0.5f, 1.0f}, {}, {kTraySize.x, 0.0f});
    auto& grid = content.Owner().AddComponent<engine::UIGridLayout>();
    grid.cellSize = kCellSize;
    grid.spacing = kCellSpacing;
    grid.padding = {kTrayPadding, kTrayPadding, kTrayPadding, kTrayPadding};
    grid.constraintCount = kColumns;
    grid.fitHeight = true;
    scroll.content = &content;
    parts.contentGrid = &grid;
    // The rows cut at the tray's bottom fade out there, and a bar beside the tray shows how much
    // of the grid is in view and where: the grid scrolls.
    engine::UIRect& fade =
        Placed(engine, tray.Owner(), "MoreBelow", {0.5f, 0.0f}, {}, {kTraySize.x, kFadeHeight});
    auto& fadeImage = Picture(fade, "scroll_fade");
    fadeImage.raycastTarget = false;
    scroll.moreBelow = &fadeImage;
    engine::UIRect& track =
        Placed(engine, shop, "ScrollTrack", {0.5f, 0.0f},
               {0.5f * kTraySize.x + kTrackGap + 0.5f * kTrackWidth, kTrayBottom + kTrayPadding},
               {kTrackWidth, kTraySize.y - 2.0f * kTrayPadding});
    auto& trackImage = track.Owner().AddComponent<engine::UIImage>();
    trackImage.color = kTrackColor;
    trackImage.raycastTarget = false;
    engine::UIRect& thumb =
        Placed(engine, track.Owner(), "ScrollThumb", {0.5f, 1.0f}, {}, {kTrackWidth, 0.0f});
    auto& thumbImage = thumb.Owner().AddComponent<engine::UIImage>();
    thumbImage.color = kThumbColor;
    thumbImage.raycastTarget = false;
    scroll.indicator = &thumbImage;

    parts.unlockedParticle = &MakeUnlockedParticle(engine);
    handler.SetParts(std::move(parts));
    BuildPauseOverlay(engine);
}

}  // namespace VarnelGames
