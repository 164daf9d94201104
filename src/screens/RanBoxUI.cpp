/*
 * Runs a visit to the key chests. Open resets the counters and deals the prizes, and each chest
 * pressed reports back through AddOpenCount, which locks the grid when a turn or the whole visit
 * is used up. From there the player either watches an advert, which starts another turn on the
 * same grid, or leaves through Close, which also closes the level. Update turns the ball previews
 * in the meantime.
 */
#include "screens/RanBoxUI.h"

#include "ads/AdsCenter.h"
#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "level/OrvoSceneManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "screens/ScreenParts.h"
#include "screens/ShopUI.h"
#include "screens/ShopUIContent.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(RanBoxUI)

void RanBoxUI::Init() {
    UIBase::Init();
    BullShow = ScreenParts::Child(this, "BullShow");
    BallShow = ScreenParts::FirstChild(this, BullShow);
    NewBall = ScreenParts::Child(this, "NewBall");
    NewBallShow = ScreenParts::Child(this, "Ball", NewBall);
    OkBut = ScreenParts::Get<Button>(this, "OkBut", NewBall);
    OkBut->onClick += [this] {
        NewBall->gameObject()->SetActive(false);
        AudioManager::Instance()->Play("TouchUI");
    };
    RanBoxItemInit();
}

void RanBoxUI::RanBoxItemInit() {
    Transform* bg = ScreenParts::Child(this, "BG");
    Transform* items = ScreenParts::Child(this, "Items", bg);
    BoxItemCanvasGroup = ScreenParts::On<CanvasGroup>(this, items);
    // The plain pointers are dropped before the chests they point to are destroyed.
    ranBoxItemScripts.clear();
    chests_.clear();
    // The grid's size comes from the template: one chest for each child of "Items".
    for (Transform* chest : items->children()) {
        chests_.push_back(std::make_unique<RanBoxItemScript>(chest, this));
        ranBoxItemScripts.push_back(chests_.back().get());
    }
    StartPanel = ScreenParts::Child(this, "Start", bg);
    Again = ScreenParts::Child(this, "Again", bg);
    AdsBut = ScreenParts::Get<Button>(this, "AdsBut", Again);
    AdsBut->onClick += [this] { OnAdsBut(); };
    NoBut = ScreenParts::Get<Button>(this, "NoBut", Again);
    NoBut->onClick += [this] { OnNoBut(); };
}

void RanBoxUI::SetGridInput(bool on) {
    BoxItemCanvasGroup->interactable = on;
    BoxItemCanvasGroup->blocksRaycasts = on;
}

void RanBoxUI::Open() {
    GlobalCanvas::Instance()->CloceUI("TopCoinUI");
    // The visit before may have ended with the grid locked, so input is switched on again here.
    SetGridInput(true);
    IsShow = true;
    openCount = 0;
    TotalOpenCount = 0;
    gameObject()->SetActive(true);
    StartPanel->gameObject()->SetActive(true);
    Again->gameObject()->SetActive(false);
    SetALlBoxValue();
    UIBase::Open();
}

ShopUIContent* RanBoxUI::ShopPages() const {
    ShopUI* shop = GlobalCanvas::Instance()->FindUI<ShopUI>("ShopUI", UILayer::Middle);
    return shop ? shop->pages() : nullptr;
}

void RanBoxUI::SetALlBoxValue() {
    // This is a copy: the drawn chest is erased from it below, while the member list keeps the
    // full grid.
    std::vector<RanBoxItemScript*> left = ranBoxItemScripts;
    if (left.empty()) return;
    ShopUIContent* pages = ShopPages();
    std::optional<std::string> ball = pages ? pages->GetBoxBall() : std::nullopt;
    // The upper bound is excluded, so the pick is an index from 0 to size - 1; an empty grid has
    // already returned above.
    int pick = Random::Range(0, static_cast<int>(left.size()));
    // With every Box ball already won, the ball's chest holds coins like the
    // others rather than an empty prize.
    if (ball) left[pick]->OnStart(*ball);
    else left[pick]->OnStart(Random::Range(kCoinPrizeMin, kCoinPrizeMax + 1));
    left.erase(left.begin() + pick);
    SetShowBall(ball);
    // "Win this ball" over no ball at all would promise what no chest holds.
    BullShow->gameObject()->SetActive(ball.has_value());
    // The bound is excluded, hence the + 1: Range(10, 90) gives 10..89.
    for (RanBoxItemScript* chest : left) chest->OnStart(Random::Range(kCoinPrizeMin, kCoinPrizeMax + 1));
}

void RanBoxUI::SetShowBall(const std::optional<std::string>& name) {
    for (Transform* holder : {BallShow, NewBallShow})
        for (Transform* model : holder->children())
            model->gameObject()->SetActive(name && model->gameObject()->name() == *name);
}

void RanBoxUI::AddOpenCount() {
    openCount += 1;
    TotalOpenCount += 1;
    // The visit limit must be tested first, because the ninth opening also completes a turn.
    // Openings 3 and 6 reach the second branch and offer the advert; opening 9 comes here and
    // hides its button, leaving only the way out.
    if (TotalOpenCount >= kOpeningsPerVisit) {
        SetGridInput(false);
        StartPanel->gameObject()->SetActive(false);
        Again->gameObject()->SetActive(true);
        AdsBut->gameObject()->SetActive(false);
    } else if (openCount >= kOpeningsPerTurn) {
        SetGridInput(false);
        StartPanel->gameObject()->SetActive(false);
        Again->gameObject()->SetActive(true);
    }
}

void RanBoxUI::OpenNewBall() {
    NewBall->gameObject()->SetActive(true);
    // The prize is won: its preview goes (and its model would float over
    // the panel), back with the next visit's draw.
    BullShow->gameObject()->SetActive(false);
}

void RanBoxUI::OnAdsBut() {
    AudioManager::Instance()->Play("TouchUI");
    // The advert may finish after this screen is gone; the callback then does nothing.
    Ref<RanBoxUI> self(this);
    AdsCenter::Instance()->PlayReward([self] { if (self) self->adsback(); });
}

void RanBoxUI::adsback() {
    // Only the turn's count restarts. TotalOpenCount runs on, which is what limits the refills to
    // two, and the chests are not dealt again, so those already opened stay open.
    openCount = 0;
    GameTools::SetKeyCount(kKeysAfterAdvert);
    SetGridInput(true);
    StartPanel->gameObject()->SetActive(true);
    Again->gameObject()->SetActive(false);
}

void RanBoxUI::OnNoBut() {
    AudioManager::Instance()->Play("TouchUI");
    Close();
}

void RanBoxUI::Close() {
    GlobalCanvas::Instance()->OpenUI("TopCoinUI", UILayer::Top);
    IsShow = false;
    // The ninth opening hides this button and Open does not bring it back, so it is restored here
    // for the next visit.
    AdsBut->gameObject()->SetActive(true);
    gameObject()->SetActive(false);
    {
        // The keys go with the level they end: a game stopped here neither
        // loses the keys nor replays the level without them.
        PlayerPrefs::Transaction leave;
        // Keys left unused are dropped too, whatever the count was on leaving.
        GameTools::SetKeyCount(0);
        OrvoSceneManager::Instance()->LevelClose(true);
        leave.Commit();
    }
    UIBase::Close();
}

void RanBoxUI::Update() {
    if (!IsShow) return;
    // Scaled by the frame time to give the same speed at any frame rate: a frame of 0.02 s turns
    // the models by -0.2 degrees.
    Vector3 spin(0, kSpinDegrees * Time::deltaTime(), 0);
    BallShow->Rotate(spin, Space::Self);
    NewBallShow->Rotate(spin, Space::Self);
}
