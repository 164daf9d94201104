#pragma once
// The exit codes of orvo. Scripts and CI tell a content fault from a stalled
// bot by them, so a code never changes its meaning; README.md lists them in
// a table that a test compares with this header.
//
// The two codes of a bad command line keep the numbers CLI11 gave them
// before they had names (105 for a value it refused, 109 for an option it
// did not know).
struct ExitCode {
    static constexpr int Success = 0;            // the run did what was asked
    static constexpr int ContentFault = 1;       // --check-content found faults; --rebuild-ads refused or dropped text
    static constexpr int StartupFailed = 2;      // a start-up step failed, or a screen the game opens is missing
    static constexpr int LevelNotPlaced = 3;     // --play-level could not place the level
    static constexpr int ScreenshotMissing = 4;  // the --screenshot frame was never drawn
    static constexpr int ScriptFailed = 5;       // the --script stopped: a line names no active object
    static constexpr int BotStalled = 6;         // --autoplay made no progress
    static constexpr int StoreFault = 7;         // the data folder cannot be made or written
    static constexpr int OutputFailed = 8;       // the --summary could not be written at exit
    static constexpr int BadOptionValue = 105;   // an option's value is malformed, out of range or unusable
    static constexpr int BadOption = 109;        // an unknown option, a missing value, or options that do not go together
};
