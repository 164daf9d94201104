#pragma once
// The checks of option values that CLI11 cannot make: folders and files
// that must be usable, and the content of the files given by option. They
// run before anything starts, so that a bad value stops the run with an
// error that names the option, instead of a run that quietly does less.
#include <optional>
#include <string>

#include "app/LaunchOptions.h"

class LaunchChecks {
public:
    struct Problem {
        std::string option;  // "--summary"
        std::string what;    // what is wrong with its value
    };

    // The first problem found, or nullopt when every value can be used.
    static std::optional<Problem> Find(const LaunchOptions& options);

    // Why a file cannot be written at `path` (its folder must exist), or "".
    static std::string OutputFileProblem(const std::string& path);
};
