#pragma once
// Runs the game's executable for end-to-end tests.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ExeResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// `launcher` comes between the environment and the executable (variables
// of its own, or a wrapper such as xvfb-run).
inline ExeResult RunOrvo(const std::string& args, const std::string& launcher = "") {
    std::string cmd = std::string("env -u DISPLAY ORVO_CONTENT=") + ORVO_SOURCE_DIR + "/content " + launcher + " " +
                      ORVO_EXE + " " + args + " 2>&1";
    ExeResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
