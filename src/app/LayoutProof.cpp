/*
 * Proves that the bot can win the layouts by playing them in child processes of this same program.
 * RunTool() finds the executable and calls Run(), which queues one try per layout and seed, keeps
 * up to the given number of children going and reads each one's summary file as it ends. The
 * results gather in layouts_, from which RunTool() prints a line per layout and derives the exit
 * code. Children share no state with the parent: each gets its own data folder and summary in a
 * scratch folder.
 */
#include "app/LayoutProof.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include <nlohmann/json.hpp>

#include "app/ExitCode.h"
#include "level/ObjectPool.h"
#include "platform/Application.h"
#include "platform/Resources.h"

// POSIX leaves this declaration to the program. The tries inherit the environment through it.
extern char** environ;

namespace fs = std::filesystem;

namespace {
// A child under way. The two indices lead back to its entry in layouts_ and that layout's tries.
struct Running {
    pid_t pid = -1;
    size_t layout = 0;
    size_t attempt = 0;
    fs::path summary;
};

// The layouts of the folder by number: Panl0 … Panl(n-1) (the content check
// has already refused a folder with holes).
int CountLayouts() {
    static const std::regex name(R"(^Panl(\d+)\.json$)");
    int count = 0;
    std::error_code ec;
    fs::path folder = fs::path(orvo::Resources::Root()) / "Prefabs" / "Panl";
    // The error_code forms do not throw; a folder that cannot be opened counts 0 layouts, which
    // Run() reports as an error.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (std::regex_match(it->path().filename().string(), name)) ++count;
    return count;
}

// The try's outcome from the summary its run wrote.
void ReadTry(const fs::path& summary, int status, LayoutProof::Try& t) {
    std::ifstream in(summary);
    // Parsing without exceptions turns a broken or half-written file into a discarded value, and a
    // missing file gives null. Neither is an object, so both end in the test below.
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    // A child killed by a signal has no exit code and is shown as -1.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!j.is_object()) {
        t.problem = "the run wrote no summary (exit " + std::to_string(code) + ")";
        return;
    }
    // The outcome is null when the level was not decided; that compares unequal to "won", just as
    // "lost" does. A win counts whatever the exit code was.
    t.won = j.value("outcome", nlohmann::json()) == "won";
    if (t.won) return;
    const nlohmann::json bot = j.value("autoplay", nlohmann::json::object());
    if (bot.is_object() && bot.contains("lossCause") && bot["lossCause"].is_string())
        t.problem = bot["lossCause"].get<std::string>();
    else if (code != ExitCode::Success)
        t.problem = "the run ended with exit " + std::to_string(code);
    else
        t.problem = "no result";
}
}  // namespace

int LayoutProof::Layout::Wins() const {
    int n = 0;
    for (const Try& t : tries) n += t.won ? 1 : 0;
    return n;
}

// Gives the lowest level that plays the layout, or 0 when none up to the bound does. With 10
// layouts, levels 1 to 60 are searched.
int LayoutProof::LevelOfLayout(int index, int count) {
    // The wrap rule never maps a level past the series to Panl0 or Panl1, so
    // the first pass over the ladder finds every layout.
    for (int level = 1; level <= 5 * (count + 2); ++level)
        if (ObjectPool::PanlIndex(level, count) == index) return level;
    return 0;
}

// False means that the proof could not be carried out; layouts the bot failed to win still give
// true and show in their tries.
bool LayoutProof::Run(const std::string& program, int tries, int jobs, std::string& error) {
    layouts_.clear();
    int count = CountLayouts();
    if (count == 0) {
        error = "no layouts under " + orvo::Resources::Root() + "/Prefabs/Panl";
        return false;
    }
    std::error_code ec;
    fs::path scratch = fs::temp_directory_path(ec) / ("orvo-prove-" + std::to_string(getpid()));
    // create_directories returns false for a folder that is already there, so leftovers of an
    // earlier process with the same id must go first.
    fs::remove_all(scratch, ec);
    if (!fs::create_directories(scratch, ec)) {
        error = "cannot make a scratch folder at " + scratch.string() + (ec ? " (" + ec.message() + ")" : "");
        return false;
    }
    struct Pending {
        size_t layout, attempt;
    };
    std::vector<Pending> queue;
    for (int i = 0; i < count; ++i) {
        Layout l;
        l.name = "Panl" + std::to_string(i);
        l.level = LevelOfLayout(i, count);
        l.tries.resize(static_cast<size_t>(tries));
        for (int s = 0; s < tries; ++s) {
            // Seeds count from 1 in each layout, so a repeated proof plays the same seeds.
            l.tries[s].seed = s + 1;
            queue.push_back({static_cast<size_t>(i), static_cast<size_t>(s)});
        }
        layouts_.push_back(std::move(l));
    }

    std::map<pid_t, Running> running;
    size_t next = 0;
    bool spawnFailed = false;
    // Each round fills the free slots, then waits for one child to end. After a failed start no
    // more are launched, but those already running are still waited for.
    while (next < queue.size() || !running.empty()) {
        while (!spawnFailed && next < queue.size() && static_cast<int>(running.size()) < jobs) {
            const Pending p = queue[next++];
            Layout& l = layouts_[p.layout];
            Try& t = l.tries[p.attempt];
            std::string stem = l.name + "-" + std::to_string(t.seed);
            Running r{-1, p.layout, p.attempt, scratch / (stem + ".json")};
            // No shell: the arguments go to the program as they are.
            std::vector<std::string> args = {program,          "--headless",
                                              "--play-level",  std::to_string(l.level),
                                              "--autoplay",    "--levels",
                                              "1",             "--seed",
                                              std::to_string(t.seed), "--data-dir",
                                              (scratch / stem).string(), "--summary",
                                              r.summary.string(), "--log-level",
                                              "off",           "--content",
                                              orvo::Resources::Root()};
            // argv points into the strings of args, which must stay unchanged until the spawn; the
            // null pointer ends the list.
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // The tries' own progress lines would bury the proof's.
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            // posix_spawn returns the error number instead of setting errno, hence strerror(rc)
            // below.
            int rc = posix_spawn(&r.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) {
                t.problem = std::string("cannot start ") + program + ": " + std::strerror(rc);
                spawnFailed = true;
                break;
            }
            running[r.pid] = r;
        }
        // After a failed start the queue may still hold tries with no child left; waitpid would
        // then fail and its message replace the real cause.
        if (running.empty()) break;
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            // A signal cut the wait short; no child was collected, so wait again.
            if (errno == EINTR) continue;
            error = std::string("waiting for the tries failed: ") + std::strerror(errno);
            return false;
        }
        auto it = running.find(done);
        // waitpid(-1) collects any child of this process, including one not started here.
        if (it == running.end()) continue;
        // Copied, because erase() destroys the map entry.
        Running r = it->second;
        running.erase(it);
        ReadTry(r.summary, status, layouts_[r.layout].tries[r.attempt]);
    }
    fs::remove_all(scratch, ec);
    if (spawnFailed) {
        // The message was stored with the try that could not start; this carries it to the caller.
        for (const Layout& l : layouts_)
            for (const Try& t : l.tries)
                if (t.problem.rfind("cannot start", 0) == 0) error = t.problem;
        return false;
    }
    return true;
}

int LayoutProof::RunTool() {
    if (!orvo::Application::isDevelopmentBuild()) {
        std::printf("layout proof: needs a development build (the tries use --play-level)\n");
        return ExitCode::ContentFault;
    }
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) {
        std::printf("layout proof: cannot find the running program (/proc/self/exe)\n");
        return ExitCode::ContentFault;
    }
    LayoutProof proof;
    std::string error;
    if (!proof.Run(program.string(), kTries, kJobs, error)) {
        std::printf("layout proof: %s\n", error.c_str());
        return ExitCode::ContentFault;
    }
    std::vector<std::string> notWon;
    for (const Layout& l : proof.layouts()) {
        std::string line = "layout proof: " + l.name + " (level " + std::to_string(l.level) + ") won " +
                           std::to_string(l.Wins()) + " of " + std::to_string(l.tries.size());
        // Lost seeds are listed even when another seed won, as in "won 2 of 3 (seed 2: no
        // result)".
        std::string why;
        for (const Try& t : l.tries)
            if (!t.won) why += (why.empty() ? "" : "; ") + std::string("seed ") + std::to_string(t.seed) + ": " + t.problem;
        if (!why.empty()) line += " (" + why + ")";
        std::printf("%s\n", line.c_str());
        // One win proves a layout; just those with none make the tool fail.
        if (l.Wins() == 0) notWon.push_back(l.name);
    }
    if (notWon.empty()) {
        std::printf("layout proof: every layout won\n");
        return ExitCode::Success;
    }
    std::string names;
    for (const std::string& n : notWon) names += (names.empty() ? "" : ", ") + n;
    std::printf("layout proof: not won by the bot: %s\n", names.c_str());
    return ExitCode::ContentFault;
}
