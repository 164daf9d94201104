/*
 * Runs a level from placing to closing. LoadLevel builds the layout and fills it from the marker
 * lists that LoadPanl collects; ShowLevel starts play; Update watches for a lost ball; EndLevel
 * stops play and opens the matching end screen; LevelClose gives the objects back, advances the
 * level if asked and opens the start screen, which leads to the next LoadLevel. Init must come
 * first, since it prepares the pool and the camera.
 */
#include "level/OrvoSceneManager.h"

#include <algorithm>
#include <string>

#include "ads/AdsController.h"
#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "core/GlobalCanvas.h"
#include "level/BorderCollarScript.h"
#include "level/CameraSp.h"
#include "level/GoalCollarScript.h"
#include "level/IkRagdoll.h"
#include "level/ObjectPool.h"
#include "level/PlayerScript.h"
#include "level/PropScript.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(OrvoSceneManager)

namespace {
constexpr const char* kDefaultBall = "Coin4";

// "Prefabs/Panl/Panl3" gives "Panl3"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void OrvoSceneManager::Init() {
    ObjectPool::Instance()->Init();
    Camera* main = Camera::main();
    if (!main) {
        Log::Error("OrvoSceneManager.Init: the scene has no main camera (an enabled Camera tagged \"MainCamera\") "
                   "to carry the follow camera");
        return;
    }
    _CameraSp = main->gameObject()->AddComponent<CameraSp>();
}

Vector3 OrvoSceneManager::GoalGotoCamerV3() const {
    Vector3 camera = _CameraSp ? _CameraSp->transform()->position() : Vector3::zero();
    Vector3 goal = GoalTrm ? GoalTrm->position() : Vector3::zero();
    return camera - goal;
}

// A null parent counts as a missing child, so a layout without Pos logs Pos, Pos/GoalPos and
// Pos/Player before LoadPanl gives up.
Transform* OrvoSceneManager::FindLayoutChild(Transform* parent, const char* child, const char* path) const {
    Transform* t = parent ? parent->Find(child) : nullptr;
    if (!t)
        Log::Error("Layout \"{}\" ({}) lacks the child \"{}\"", layoutName_, layoutPath_, path);
    return t;
}

void OrvoSceneManager::CollectMarkers(Transform* holder, std::vector<Vector3>& out) const {
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i) out.push_back(holder->GetChild(i)->position());
}

bool OrvoSceneManager::LoadPanl(int level) {
    layoutPath_ = ObjectPool::Instance()->PanlPath(level);
    layoutName_ = LastSegment(layoutPath_);
    Panl = ObjectPool::Instance()->GetPanl(level);
    GoalTrm = nullptr;
    AIPos.clear();
    CoinPos.clear();
    KeyPos.clear();
    BoxPos.clear();
    if (!Panl) {
        layoutName_.clear();
        return false;
    }

    // A layout without its goal or ball marker cannot be played at all; the
    // other children are reported and played without.
    Transform* p = FindLayoutChild(Panl->transform(), "Pos", "Pos");
    Transform* goal = FindLayoutChild(p, "GoalPos", "Pos/GoalPos");
    Transform* player = FindLayoutChild(p, "Player", "Pos/Player");
    if (!p || !goal || !player) {
        // Leaves Panl null, so ShowLevel refuses to start and UpdateLoadPlayer does nothing.
        ReMovePanl();
        return false;
    }
    GoalTrm = goal;
    GoalTrm->gameObject()->AddComponent<GoalCollarScript>();
    PlayerPos = player->position();
    // Floor for the lost-ball check: with the ball marker at 2 and the goal at 0 it is 0, and the
    // ball counts as lost below -30.
    floorY_ = std::min(PlayerPos.y, GoalTrm->position().y);
    CollectMarkers(FindLayoutChild(p, "CoinPos", "Pos/CoinPos"), CoinPos);

    if (ObjectPool::IsCoinLevelNumber(level)) {
        // LoadPanl never sets this back to false; LevelClose must do so before an ordinary level
        // is loaded, or that level would get no AI players and keys.
        IsCoinLevel = true;
        return true;
    }
    CollectMarkers(FindLayoutChild(p, "AIPos", "Pos/AIPos"), AIPos);
    CollectMarkers(FindLayoutChild(p, "KeyPos", "Pos/KeyPos"), KeyPos);
    CollectMarkers(FindLayoutChild(p, "BoxPos", "Pos/BoxPos"), BoxPos);
    if (Transform* border = FindLayoutChild(Panl->transform(), "Border", "Border"))
        border->gameObject()->AddComponent<BorderCollarScript>();
    return true;
}

// Numbers below 1 are raised to 1. The choice holds until LevelClose is called with isup true.
void OrvoSceneManager::PlayLevelInstead(int level) { levelInstead_ = std::max(1, level); }

int OrvoSceneManager::LevelToPlay() const { return levelInstead_ ? *levelInstead_ : GameTools::Level(); }

void OrvoSceneManager::LoadLevel() {
    if (!LoadPanl(LevelToPlay())) return;
    LoadPlayer(PlayerPos);
    // Clearing drops the references without recycling, so LevelClose must have returned the
    // previous level's objects already.
    Coinlist.clear();
    for (const Vector3& pos : CoinPos) LoadCoin(pos);
    if (_CameraSp && _playerScript) _CameraSp->Show(GoalTrm, _playerScript->transform());
    AIlists.clear();
    Keylist.clear();
    // The goalkeeper needs no marker of its own, so empty marker lists alone would not keep it out
    // of a bonus level.
    if (IsCoinLevel) return;
    LoadAI(GoalTrm->position(), AICharacter::Goalie);
    for (const Vector3& pos : AIPos) LoadAI(pos, AICharacter::Footballer);
    for (const Vector3& pos : KeyPos) LoadKey(pos);
    AIShow();
}

void OrvoSceneManager::LoadPlayer(const Vector3& pos) {
    // The old ball goes back first because GetBall may return the same object; recycling it
    // afterwards would switch the new ball off.
    if (_playerScript) _playerScript->Recycle();
    std::string name = GameTools::NowBall();
    PlayerScript* ball = ObjectPool::Instance()->GetBall(name);
    if (!ball && name != kDefaultBall) {
        // A stored ball without a template must not leave the level without
        // a ball; the stored choice itself is kept.
        Log::Error("No ball {} to place; playing \"{}\" instead", Log::Quote(name), kDefaultBall);
        ball = ObjectPool::Instance()->GetBall(kDefaultBall);
    }
    _playerScript = ball;
    if (ball) ball->transform()->set_position(pos + Vector3(0.0f, 1.0f, 0.0f));
}

void OrvoSceneManager::LoadCoin(const Vector3& pos) {
    PropScript* coin = ObjectPool::Instance()->GetProp(PropType::Coin);
    if (!coin) return;
    coin->Show();
    coin->transform()->set_position(pos);
    Coinlist.push_back(coin);
}

void OrvoSceneManager::LoadKey(const Vector3& pos) {
    PropScript* key = ObjectPool::Instance()->GetProp(PropType::Key);
    if (!key) return;
    key->transform()->set_position(pos);
    key->Show();
    Keylist.push_back(key);
}

void OrvoSceneManager::LoadAI(const Vector3& pos, AICharacter character) {
    IkRagdoll* ai = ObjectPool::Instance()->GetAI();
    if (!ai) return;
    AIlists.push_back(ai);
    ai->transform()->set_position(pos);
    // A reused player may have held the other role, so this is set on each placing, before AIShow
    // calls Show.
    ai->_AICharacter = character;
}

void OrvoSceneManager::AIShow() {
    for (const Ref<IkRagdoll>& ai : AIlists)
        if (ai) ai->Show();
}

void OrvoSceneManager::ShowLevel() {
    if (!_playerScript || !Panl) {
        Log::Error("ShowLevel: no level is placed to play");
        return;
    }
    isplay = true;
    lostBall_.Start(floorY_);
    AudioManager::Instance()->Play("GameStart");
    _playerScript->Show();
}

void OrvoSceneManager::Update() {
    if (!isplay || !_playerScript) return;
    std::string lost = lostBall_.Frame(_playerScript->transform()->position(), _playerScript->isCollPanl,
                                       Time::deltaTime());
    if (lost.empty()) return;
    Log::Info("Level {} ({}) ends as lost: {}", GameTools::Level(), layoutName_, lost);
    EndLevel(false);
}

void OrvoSceneManager::EndLevel(bool win) {
    isplay = false;
    lastOutcome_ = win;
    if (_playerScript) _playerScript->End();
    GlobalCanvas* ui = GlobalCanvas::Instance();
    // Tested before win, so a bonus level ends on its own screen whether won or lost, and no keys
    // are added.
    if (IsCoinLevel) {
        ui->OpenUI("CoinLevelEndUI", UILayer::Middle);
    } else if (win) {
        // The top bar follows the stored key count through its change
        // notification.
        GameTools::SetKeyCount(GameTools::SaturatingAdd(GameTools::KeyCount(), AcquisitionKey));
        ui->OpenUI("EndUI", UILayer::Middle);
    } else {
        ui->OpenUI("ReviveUI", UILayer::Middle);
    }
}

void OrvoSceneManager::LevelClose(bool isup) {
    // Read before levelInstead_ is reset: playing 7 in place of a stored 3 saves 8 as the next
    // level, not 4.
    const int level = LevelToPlay();
    // Taken before ReMovePanl, which clears layoutName_.
    lastClosed_ = {level, layoutName_, lastOutcome_, isup};
    ++closedLevels_;
    if (isup) {
        levelInstead_.reset();
        // The last level number stays the last one rather than wrapping.
        GameTools::SetLevel(GameTools::SaturatingAdd(level, 1));
    }
    // The clean-up from here on has to finish before StartUI opens, because LoadLevel then refills
    // the same members and takes objects from the pool.
    IsCoinLevel = false;
    ReMovePanl();
    if (_playerScript) _playerScript->Recycle();
    AIRecycle();
    RecyclePrpo();
    AcquisitionCoin = 0;
    AcquisitionKey = 0;
    // Opening the start screen places the next level.
    GlobalCanvas::Instance()->OpenUI("StartUI", UILayer::Middle);
    AdsController::Instance()->Play("interstitial");
}

void OrvoSceneManager::UpdateLoadPlayer() {
    if (!Panl) return;
    LoadPlayer(PlayerPos);
    // The new ball may be another object, so the camera must be given its transform again.
    if (_CameraSp && _playerScript) _CameraSp->Show(GoalTrm, _playerScript->transform());
}

void OrvoSceneManager::PlayerShow() {
    if (_playerScript) _playerScript->Show();
}

void OrvoSceneManager::GetProp(PropType prop) {
    // EndLevel adds the counted keys to the stored total on an ordinary win, and LevelClose zeroes
    // both counts.
    if (prop == PropType::Key) ++AcquisitionKey;
    else if (prop == PropType::Coin) ++AcquisitionCoin;
}

void OrvoSceneManager::ReMovePanl() {
    ObjectPool::Instance()->RemovePanl(Panl.get());
    Panl = nullptr;
    GoalTrm = nullptr;
    layoutName_.clear();
}

void OrvoSceneManager::AIRecycle() {
    for (const Ref<IkRagdoll>& ai : AIlists)
        if (ai) ai->Recycle();
}

void OrvoSceneManager::RecyclePrpo() {
    // The list keeps its entries until the next LoadLevel; ones destroyed meanwhile read as null
    // and are skipped.
    for (const Ref<PropScript>& coin : Coinlist)
        if (coin) coin->Recycle();
    for (const Ref<PropScript>& key : Keylist)
        if (key) key->Recycle();
}
