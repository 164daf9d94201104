#pragma once
// What the command line asks of a run.
#include <optional>
#include <string>

struct LaunchOptions {
    bool headless = false;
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

    // Frames a headless run plays when no --frames is given.
    static constexpr long kDefaultHeadlessFrames = 600;
};
