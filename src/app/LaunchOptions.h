#pragma once
// What the command line asks of a run.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "platform/DebugSwitches.h"

struct LaunchOptions {
    bool headless = false;
    bool fixedFrameTime = false; // a window's frames too take the fixed headless frame time
    long frames = -1;            // -1: until quit (headless default below)
    unsigned seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string contentDir;
    int screenWidth = 720;
    int screenHeight = 1280;
    std::string logFile;
    std::string logLevel = "info";
    std::string summaryFile;
    std::string language;        // forces the system language (tests)
    std::string scriptFile;      // touches to play (--script)
    std::string recordFile;      // where to write the touches played (--record)
    int playLevel = 0;           // > 0: start play of that level after start-up
    std::string traceFile;       // one JSON line per physics step in play
    bool checkContent = false;   // check the content and exit
    bool proveLayouts = false;   // ... and have the bot win every layout (--prove-layouts)
    std::string shopPicturesDir; // render the shop's ball pictures there and exit
    std::string screenshotFile;  // write one frame to this PNG
    long screenshotFrame = 1;    // which frame (counted from 1)
    bool autoplay = false;       // the bot plays (--autoplay)
    int levels = 0;              // > 0: stop after that many closed levels
    orvo::DebugSwitches debugSwitches;  // --debug-draw (development builds)
    std::string adsConfig;       // behaviour of the simulated advert SDK (--ads-config)
    std::string remoteConfigUrl; // --remote-config-url
    int fpsCap = -1;             // --fps-cap: -1 follows the display, 0 no cap, N at most N a second

    // Frames a headless run plays when no --frames is given.
    static constexpr long kDefaultHeadlessFrames = 600;
    // About 530 years at 60 frames a second; anything larger is a typing
    // slip, and a number too large for a long must not become the largest one.
    // (A long of 32 bits, as in the browser, holds about a year's frames.)
    static constexpr long kMostFrames =
        static_cast<long>(std::min<long long>(1'000'000'000'000LL, std::numeric_limits<long>::max()));
};
