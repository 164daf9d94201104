/*
 * Plays the game unattended by feeding the engine's pointer, one frame at a time. While a level is
 * in play the pilot supplies the finger; otherwise the bot finds the open screen, picks a button,
 * waits a reaction time and taps it. Visit records hold the choices made for each opening of a
 * screen, and effect_ holds the change to make if the chosen button is really tapped. At the end
 * of each frame newly closed levels are printed, and the run ends as finished or stalled.
 */
#include "app/AutoplayBot.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "ads/AdsCenter.h"
#include "core/GameTools.h"
#include "level/OrvoSceneManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/MaxSdkSimulator.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/TouchScript.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {
constexpr const char* kCanvas = "GlobalCanvasGroup/GlobalCanvas";
constexpr const char* kLayers[] = {"Down", "Middle", "MiddleTop", "Top"};
// A person takes a moment to read a screen before tapping.
constexpr int kReactMinFrames = 18;
constexpr int kReactMaxFrames = 48;
constexpr int kAfterTapFrames = 20;
constexpr int kShopCoins = 1000;
constexpr int kChestOpenings = 3;
constexpr float kBoxAdvertChance = 0.5f;
constexpr float kCoinAdvertChance = 0.5f;
constexpr float kSkipAdvertChance = 0.35f;
constexpr float kShopChance = 0.35f;

long FrameNow() { return Engine::Current()->clock().frameCount; }

// Walks up the parents from obj, so a label or icon inside a button counts as the button. A null
// obj gives false.
bool IsSelfOrBelow(const GameObject* obj, const GameObject* root) {
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// A missing outcome means the level closed with neither a win nor a loss; isup is read only for a
// loss.
const char* OutcomeText(const OrvoSceneManager::ClosedLevel& closed) {
    if (!closed.outcome) return "closed";
    if (*closed.outcome) return "won";
    return closed.isup ? "lost (skipped)" : "lost (retry)";
}
}  // namespace

// The pilot gets a seed of its own, derived with wrapping 32-bit arithmetic: seed 0 gives 1 and
// seed 1 gives 2654435762.
AutoplayBot::AutoplayBot(uint32_t seed, int levels)
    : random_(seed), pilot_(seed * 2654435761u + 1u), levelsWanted_(levels) {}

std::string AutoplayBot::ProgressLine(int level, const std::string& layout, const std::string& outcome, int coins,
                                      int keys) {
    // Level 3 with no layout, outcome "won", 120 coins and 2 keys gives "level 3  -  won  coins
    // 120  keys 2".
    return "level " + std::to_string(level) + "  " + (layout.empty() ? "-" : layout) + "  " + outcome + "  coins " +
           std::to_string(coins) + "  keys " + std::to_string(keys);
}

void AutoplayBot::OnFrameBegin() {
    if (finished_ || stalled_) return;
    // A level started behind the boot splash (--play-level) waits for it,
    // and the start screen over a level still flagged in play asks for
    // Play like any other.
    bool playing = OrvoSceneManager::HasInstance() && OrvoSceneManager::Instance()->IsPlay() &&
                   !Shown("BootScreenUI") && !Shown("StartUI");
    // A press begun on a screen must be released by UiFrame, even if that tap has already started
    // a level.
    if (playing && !pressing_) PlayFrame();
    else UiFrame();
}

void AutoplayBot::PlayFrame() {
    pilot_.set_chestAvailable(ScreenExists("RanBoxUI"));
    AutoplayPilot::Finger f = pilot_.Frame();
    Engine::Current()->input().SetPointer(f.down, f.position);
}

bool AutoplayBot::AdvertShowing() const {
    MaxSdkSimulator* sdk = MaxSdkSimulator::Current();
    return sdk && sdk->shownAd().has_value();
}

void AutoplayBot::UiFrame() {
    InputState& input = Engine::Current()->input();
    if (pressing_) {
        // The release comes one frame after the press and at the same point, even if the button
        // has moved or gone.
        input.SetPointer(false, tapAt_);
        pressing_ = false;
        quietUntil_ = FrameNow() + kAfterTapFrames;
        return;
    }
    // The pilot may still hold its finger down after a level; no button is considered until it
    // lifts.
    AutoplayPilot::Finger f = pilot_.Idle();
    if (f.down) {
        input.SetPointer(true, f.position);
        return;
    }
    input.SetPointer(false, f.position);
    // Visits are updated before the waiting test, so a screen that opens during an advert or a
    // pause is still noticed.
    UpdateVisits();
    // A person waits out an advert, and a moment after each tap.
    if (AdvertShowing() || FrameNow() < quietUntil_) return;
    Button* button = ChooseButton();
    if (!button) {
        aimed_ = nullptr;
        return;
    }
    // A new target starts a wait of 18 to 48 frames; Range leaves out its upper end, hence the
    // plus one. The choice is made again each frame, and a different button starts the wait
    // afresh.
    if (aimed_.get() != button->gameObject()) {
        aimed_ = button->gameObject();
        dueFrame_ = FrameNow() + random_.Range(kReactMinFrames, kReactMaxFrames + 1);
        return;
    }
    if (FrameNow() < dueFrame_) return;
    // The effect belongs to the button chosen in this frame and runs only with the tap, so frames
    // spent waiting change no counts.
    if (effect_) effect_();
    Tap(button);
}

void AutoplayBot::Tap(Button* button) {
    tapAt_ = TouchScript::ScreenCentre(button->gameObject()->GetComponent<RectTransform>());
    Engine::Current()->input().SetPointer(true, tapAt_);
    pressing_ = true;
    // Forgetting the target makes a second tap on the same button wait out a new reaction time.
    aimed_ = nullptr;
    ++taps_;
    Log::Info("autoplay: tap {}", PathOf(button->gameObject()));
}

void AutoplayBot::UpdateVisits() {
    // For the start screen the draw decides on a visit to the shop, not on an advert; StartButton
    // reads it that way.
    UpdateVisit("StartUI", start_, kShopChance);
    UpdateVisit("EndUI", end_, kBoxAdvertChance);
    UpdateVisit("CoinLevelEndUI", coinEnd_, kCoinAdvertChance);
    UpdateVisit("ReviveUI", revive_, kSkipAdvertChance);
    UpdateVisit("RanBoxUI", ranBox_, 0.0f);
    UpdateVisit("ShopUI", shop_, 0.0f);
}

void AutoplayBot::UpdateVisit(const char* screen, Visit& visit, float advertChance) {
    Transform* t = FindScreen(screen);
    bool active = t && t->gameObject()->activeInHierarchy();
    // Only the change from hidden to shown starts a new visit, which also clears the tap count and
    // the tried mark.
    if (active && !visit.active) {
        // Every choice of a visit is drawn once, when the screen shows.
        visit = Visit{};
        visit.openedFrame = FrameNow();
        visit.advert = random_.value() < advertChance;
    }
    visit.active = active;
}

Button* AutoplayBot::ChooseButton() {
    // Cleared on every choice, so the effect of an earlier button can never run with another one.
    // The first active screen in the order below decides alone, even when it offers no usable
    // button.
    effect_ = nullptr;
    if (Transform* s = FindScreen("RanBoxUI"); s && ranBox_.active) return RanBoxButton(s);
    if (Transform* s = FindScreen("ShopUI"); s && shop_.active) return ShopButton(s);
    if (Transform* s = FindScreen("EndUI"); s && end_.active) return EndButton(s);
    if (Transform* s = FindScreen("CoinLevelEndUI"); s && coinEnd_.active)
        return AdvertOrElse(s, coinEnd_, "AdsBut", "CoinBut");
    if (Transform* s = FindScreen("ReviveUI"); s && revive_.active) return AdvertOrElse(s, revive_, "SkipBut", "RetryBut");
    if (Transform* s = FindScreen("StartUI"); s && start_.active) return StartButton(s);
    return nullptr;
}

// Handles the panels over the chests first: a new ball is confirmed and an offer to go again is
// declined. While that offer is up no chest is considered, even if its NoBut cannot be tapped yet.
Button* AutoplayBot::RanBoxButton(Transform* screen) {
    if (Button* ok = Usable(screen, "NewBall/OkBut")) return ok;
    for (const char* again : {"BG/Again", "Again"}) {
        Transform* a = screen->Find(again);
        if (a && a->gameObject()->activeInHierarchy()) {
            std::string no = std::string(again) + "/NoBut";
            return Usable(screen, no.c_str());
        }
    }
    if (ranBox_.count >= kChestOpenings) return nullptr;
    for (const char* items : {"BG/Items", "Items"}) {
        Transform* grid = screen->Find(items);
        if (!grid) continue;
        std::vector<Button*> closed;
        for (int i = 0; i < grid->childCount(); ++i) {
            std::string path = std::string(items) + "/" + grid->GetChild(i)->gameObject()->name() + "/Button";
            if (Button* b = Usable(screen, path.c_str())) closed.push_back(b);
        }
        if (closed.empty()) return nullptr;
        // A new draw is made every frame; without the loop below the target would keep changing
        // and UiFrame would restart its wait each time.
        Button* pick = closed[random_.Range(0, static_cast<int>(closed.size()))];
        // Keep aiming at the chest already chosen while it is still closed.
        for (Button* b : closed)
            if (aimed_.get() == b->gameObject()) pick = b;
        effect_ = [this] { ++ranBox_.count; };
        return pick;
    }
    return nullptr;
}

Button* AutoplayBot::ShopButton(Transform* screen) {
    // At most one purchase is made in a visit. With 999 coins, or after the tap has set the count
    // to 1, the close button is chosen instead.
    if (shop_.count == 0 && GameTools::Coin() >= kShopCoins) {
        if (Button* buy = Usable(screen, "ButDown/Coin/CoinBut")) {
            effect_ = [this] { shop_.count = 1; };
            return buy;
        }
    }
    return Usable(screen, "CloseBut");
}

Button* AutoplayBot::EndButton(Transform* screen) {
    // Three keys: the get-ball panel leads to the key chest, where it exists.
    if (ScreenExists("RanBoxUI"))
        if (Button* b = Usable(screen, "GetBallUI/But")) return b;
    if (Button* b = AdvertOrElse(screen, end_, "Box/OpenBoxBut", "Box/ConBut")) return b;
    return Usable(screen, "DontBox/ConBut");
}

// Takes the advert only if this visit drew it, it has not been tapped yet and one is loaded. A
// button that is not usable also falls through to the other path.
Button* AutoplayBot::AdvertOrElse(Transform* screen, Visit& visit, const char* advertPath, const char* otherPath) {
    if (visit.advert && !visit.advertTried && AdsCenter::Instance()->IsLoaded()) {
        if (Button* b = Usable(screen, advertPath)) {
            // If the advert is not watched to the end the screen stays: the
            // next choice is the other button.
            effect_ = [&visit] { visit.advertTried = true; };
            return b;
        }
    }
    return Usable(screen, otherPath);
}

// The count is set when the shop button is tapped, so the same visit goes on to Play after the
// shop closes.
Button* AutoplayBot::StartButton(Transform* screen) {
    bool shopping = start_.advert && start_.count == 0 && GameTools::Coin() >= kShopCoins && ScreenExists("ShopUI");
    if (shopping)
        if (Button* b = Usable(screen, "ShopBut")) {
            effect_ = [this] { start_.count = 1; };
            return b;
        }
    return Usable(screen, "PlayBut");
}

void AutoplayBot::AddToSummary(nlohmann::json& j) const {
    nlohmann::json bot;
    bot["playSeconds"] = pilot_.playSeconds();
    bot["plans"] = pilot_.plans();
    // An empty cause is written as null, so a reader can tell that no loss was recorded.
    if (pilot_.lossCause().empty()) bot["lossCause"] = nullptr;
    else bot["lossCause"] = pilot_.lossCause();
    j["autoplay"] = bot;
}

void AutoplayBot::OnFrameEnd() {
    // Closings are counted before the stall test, so a level that closes in this frame resets the
    // stall clock in time.
    ReportClosedLevels();
    if (finished_ || stalled_ || levelsWanted_ <= 0) return;
    if (FrameNow() - lastCloseFrame_ > kStallFrames) {
        stalled_ = true;
        error_ = "autoplay: no level closed in " + std::to_string(kStallFrames) + " frames (level " +
                 std::to_string(GameTools::Level()) + ", " + std::to_string(levelsClosed_) + " closed so far)";
        Log::Error(error_);
    }
}

void AutoplayBot::ReportClosedLevels() {
    if (!OrvoSceneManager::HasInstance()) return;
    OrvoSceneManager* scene = OrvoSceneManager::Instance();
    while (levelsClosed_ < scene->ClosedLevelCount()) {
        ++levelsClosed_;
        lastCloseFrame_ = FrameNow();
        const OrvoSceneManager::ClosedLevel& closed = scene->LastClosedLevel();
        std::printf("%s\n", ProgressLine(closed.level, closed.layout, OutcomeText(closed), GameTools::Coin(),
                                         GameTools::KeyCount())
                                .c_str());
        std::fflush(stdout);
    }
    // With a wanted count of zero or less the run never finishes by itself, and OnFrameEnd skips
    // the stall test as well.
    if (levelsWanted_ > 0 && levelsClosed_ >= levelsWanted_) finished_ = true;
}

// Looks for a direct child of each layer in the order of kLayers and returns the first match,
// whether it is active or not.
Transform* AutoplayBot::FindScreen(const char* name) {
    GameObject* canvas = Engine::Current()->scene().Find(kCanvas);
    if (!canvas) return nullptr;
    for (const char* layer : kLayers) {
        Transform* l = canvas->transform()->Find(layer);
        if (Transform* s = l ? l->Find(name) : nullptr) return s;
    }
    return nullptr;
}

bool AutoplayBot::Shown(const char* name) {
    Transform* t = FindScreen(name);
    return t && t->gameObject()->activeInHierarchy();
}

bool AutoplayBot::ScreenExists(const char* name) {
    // A screen not yet created still counts if its prefab can be loaded, so this tells what the
    // game has, not what is open.
    return FindScreen(name) || Resources::Load(std::string("Prefabs/UI/") + name);
}

Button* AutoplayBot::Usable(Transform* screen, const char* path) {
    Transform* t = screen->Find(path);
    if (!t) return nullptr;
    GameObject* obj = t->gameObject();
    auto* button = obj->GetComponent<Button>();
    auto* rect = obj->GetComponent<RectTransform>();
    if (!obj->activeInHierarchy() || !button || !rect || !button->enabled() || !button->IsInteractable()) return nullptr;
    // A canvas group can block touches while the button itself is still enabled and interactable.
    if (!CanvasGroup::AllowsRaycasts(obj)) return nullptr;
    // Nothing may cover it: the tap goes to whatever is on top.
    Graphic* top = EventSystem::RaycastTop(TouchScript::ScreenCentre(rect));
    return top && IsSelfOrBelow(top->gameObject(), obj) ? button : nullptr;
}

std::string AutoplayBot::PathOf(const GameObject* obj) {
    std::string path = obj->name();
    for (const Transform* t = obj->transform()->parent(); t; t = t->parent()) {
        // The walk stops below the canvas: a button PlayBut in StartUI on the Middle layer gives
        // "Middle/StartUI/PlayBut".
        if (t->gameObject()->name() == "GlobalCanvas") break;
        path = t->gameObject()->name() + "/" + path;
    }
    return path;
}
