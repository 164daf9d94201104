#pragma once
// The real game from its first scene (start-up, boot screen, start screen
// with the level placed behind it), with helpers to reach the screens and
// to tap their buttons through the event system.
#include <string>

#include "GameFixture.h"
#include "UITouch.h"
#include "core/AudioManager.h"
#include "core/GlobalCanvas.h"
#include "level/OrvoSceneManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "screens/StartUI.h"
#include "screens/TopCoinUI.h"

class ScreenGame {
public:
    // The boot splash takes 3.2 s; a little more covers the frame each
    // chained tween may start late.
    static constexpr double kPastBoot = 3.4;

    ScreenGame() : touch(fx.game) {}

    // Start-up as the first scene runs it; the boot screen is open after it.
    void Launch() { orvo::Resources::Instantiate("Scenes/Main"); }
    // Launch and wait for the start screen.
    void LaunchToStart() {
        Launch();
        fx.game.Seconds(kPastBoot);
    }

    GlobalCanvas* ui() { return GlobalCanvas::Instance(); }
    OrvoSceneManager* level() { return OrvoSceneManager::Instance(); }
    template <class T>
    T* Screen(const std::string& name) { return ui()->FindUI<T>(name, UILayer::Middle); }
    StartUI* start() { return Screen<StartUI>("StartUI"); }
    TopCoinUI* top() { return Screen<TopCoinUI>("TopCoinUI"); }
    bool Shown(const std::string& name) {
        auto it = ui()->UIObjects.find(name);
        return it != ui()->UIObjects.end() && it->second && it->second->gameObject()->activeInHierarchy();
    }

    // From the start screen: Play, then the level ends as the level flow ends it.
    void PlayAndEnd(bool win) {
        touch.Tap(start()->playButton());
        level()->EndLevel(win);
    }

    static bool SoundPlaying(const std::string& name) {
        for (Sound& s : AudioManager::Instance()->sounds)
            if (s.name == name) return s.source && s.source->isPlaying();
        return false;
    }

    GameFixture fx;
    UITouch touch;
};
