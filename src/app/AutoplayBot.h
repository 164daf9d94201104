#pragma once
// --autoplay: a bot that plays the game like a person, through the real
// input. Each frame it sets the pointer (engine.input().SetPointer), before
// the engine samples it, and nothing else: it taps the screens' buttons at
// their screen positions (the event system delivers the clicks), plays the
// levels with swipes and flicks (AutoplayPilot), and takes the result
// screens' buttons: continue, retry, and now and then the advert buttons
// when a rewarded advert is ready. It opens the key chest whenever the win
// screen offers it (three chests, then leaves) and buys a ball in the shop
// now and then when it holds 1000 coins; both only where those screens
// exist.
//
// Its choices come from its own random stream seeded by --seed, so a run
// replays exactly. After each closed level it prints one line to stdout:
//   level 3  Panl2  won  coins 40  keys 1
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/AutoplayPilot.h"
#include "platform/EngineSystem.h"
#include "platform/RandomStream.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"

namespace orvo {
class Button;
class GameObject;
class Transform;
}

class AutoplayBot : public orvo::EngineSystem {
public:
    // levels > 0: finished() once that many levels were closed.
    AutoplayBot(uint32_t seed, int levels);

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    // After the window's pointer and scripts, so the bot's finger wins.
    int order() const override { return 10; }

    bool finished() const { return finished_; }
    // No level closed for kStallFrames frames of a --levels run; error()
    // says what was on screen.
    bool stalled() const { return stalled_; }
    const std::string& error() const { return error_; }
    int levelsClosed() const { return levelsClosed_; }
    // Taps sent so far.
    int taps() const { return taps_; }
    // The summary's "autoplay": the last level's "playSeconds" (kick-off to
    // its end) and "lossCause" (null unless it was lost), and the "plans"
    // the pilot made in the whole run.
    void AddToSummary(nlohmann::json& j) const;

    // A level that takes longer than this (3 minutes at 60 frames per
    // second), screens included, stops a --levels run.
    static constexpr long kStallFrames = 10800;

    // The bot's line for a closed level.
    static std::string ProgressLine(int level, const std::string& layout, const std::string& outcome, int coins,
                                    int keys);

private:
    struct Visit {
        bool active = false;
        long openedFrame = 0;
        bool advert = false;      // this visit tries the advert button
        bool advertTried = false; // ... and has tried it
        int count = 0;            // chests opened, balls bought
    };

    void PlayFrame();
    void UiFrame();
    bool AdvertShowing() const;
    void UpdateVisits();
    void UpdateVisit(const char* screen, Visit& visit, float advertChance);
    // The button to tap now, or null.
    orvo::Button* ChooseButton();
    orvo::Button* RanBoxButton(orvo::Transform* screen);
    orvo::Button* ShopButton(orvo::Transform* screen);
    orvo::Button* EndButton(orvo::Transform* screen);
    orvo::Button* AdvertOrElse(orvo::Transform* screen, Visit& visit, const char* advertPath, const char* otherPath);
    orvo::Button* StartButton(orvo::Transform* screen);
    void Tap(orvo::Button* button);
    void ReportClosedLevels();

    static orvo::Transform* FindScreen(const char* name);
    static bool ScreenExists(const char* name);
    static bool Shown(const char* name);
    // The button at that path below the screen if a tap at its centre
    // would reach it now.
    static orvo::Button* Usable(orvo::Transform* screen, const char* path);
    static std::string PathOf(const orvo::GameObject* obj);

    orvo::RandomStream random_;
    AutoplayPilot pilot_;
    int levelsWanted_ = 0;
    int levelsClosed_ = 0;
    bool finished_ = false;
    bool stalled_ = false;
    std::string error_;
    long lastCloseFrame_ = 0;

    // The tap under way: pressed on pressFrame_, released on the next.
    orvo::Ref<orvo::GameObject> aimed_;
    long dueFrame_ = 0;
    bool pressing_ = false;
    orvo::Vector2 tapAt_;
    long quietUntil_ = 0;
    int taps_ = 0;
    // What tapping the chosen button means for the visit (chests opened,
    // advert tried), run when the tap is sent.
    std::function<void()> effect_;

    Visit start_, end_, coinEnd_, revive_, ranBox_, shop_;
};
