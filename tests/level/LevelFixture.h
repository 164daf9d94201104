#pragma once
// The real game started from its first scene (start-up included), with
// helpers to place and play levels and to feed the first touch directly.
#include <string>

#include "GameFixture.h"
#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "level/ObjectPool.h"
#include "level/OrvoSceneManager.h"
#include "level/PlayerScript.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"

class LevelFixture {
public:
    LevelFixture() { orvo::Resources::Instantiate("Scenes/Main"); }

    OrvoSceneManager* level() { return OrvoSceneManager::Instance(); }
    ObjectPool* pool() { return ObjectPool::Instance(); }
    PlayerScript* ball() { return level()->_playerScript.get(); }
    orvo::Rigidbody* body() { return ball()->mainRigidbody; }

    void Place(int levelNumber) {
        GameTools::SetLevel(levelNumber);
        level()->LoadLevel();
    }
    void Play(int levelNumber) {
        Place(levelNumber);
        level()->ShowLevel();
    }
    // Frames until the ball rests on the pitch (it starts 1 above its marker).
    bool Land(int maxFrames = 120) {
        for (int i = 0; i < maxFrames; ++i) {
            fx.game.Frames(1);
            if (ball()->isCollPanl && ball()->ballState == BallState::Active && !ball()->IsWaitFly) return true;
        }
        return false;
    }

    // One sampled frame of the first touch, read by the ball at once (no
    // frame runs, so no physics step uses it in between).
    void Touch(bool down, orvo::Vector2 position) {
        fx.game.engine().input().SetPointer(down, position);
        fx.game.engine().input().Sample();
        ball()->SetLastTouchPos();
    }

    static bool SoundPlaying(const std::string& name) {
        for (Sound& s : AudioManager::Instance()->sounds)
            if (s.name == name) return s.source && s.source->isPlaying();
        return false;
    }

    GameFixture fx;
};
