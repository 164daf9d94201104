#pragma once
// orvo --check-content --prove-layouts: every layout of the ladder is played
// by the autoplay bot from a fresh start, a few tries each, and a layout
// that no try wins is named. Each try is a run of this same program,
//   orvo --headless --play-level N --autoplay --levels 1 --seed S
// with an empty data folder of its own (N the first level the loader maps
// to the layout, S = 1 .. tries), so a try is exactly what a developer
// replays by hand; up to `jobs` tries run side by side.
#include <string>
#include <vector>

class LayoutProof {
public:
    struct Try {
        int seed = 0;
        bool won = false;
        std::string problem;  // why the try gave no result (empty when it played through)
    };
    struct Layout {
        std::string name;  // "Panl9"
        int level = 0;     // the level number played
        std::vector<Try> tries;
        int Wins() const;
    };

    static constexpr int kTries = 3;
    static constexpr int kJobs = 4;

    // Plays every layout under the resource root (`program` is this
    // executable). False with `error` set when the proof cannot run at all.
    bool Run(const std::string& program, int tries, int jobs, std::string& error);
    const std::vector<Layout>& layouts() const { return layouts_; }

    // The first level number that the level loader maps to layout `index`
    // of `count` (0 when none does).
    static int LevelOfLayout(int index, int count);

    // Prints a line per layout and returns the exit code: 0 when every
    // layout was won at least once, 1 when one was not (or the proof could
    // not run).
    static int RunTool();

private:
    std::vector<Layout> layouts_;
};
