// The installed game: `cmake --install` into an empty prefix gives a program
// that plays from that prefix alone, and says which build it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "RunExe.h"
#include "TestEngine.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {
int Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(InstallTest, VersionPrintsTheVersionAndTheGitRevision) {
    ExeResult r = RunOrvo("--version");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex(R"(^orvo (\S+) \(git ([0-9a-f]{12}(-dirty)?|unknown)\)\n$)")))
        << r.output;
    EXPECT_EQ(m[1], ORVO_VERSION);
}

TEST(InstallTest, InstalledGamePlaysFromItsPrefixAloneAndHasNoSourceTreeFallback) {
    TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    ASSERT_EQ(Shell(std::string("'") + ORVO_CMAKE + "' --install '" + ORVO_BINARY_DIR + "' --prefix '" + prefix.string() +
                    "' > '" + (dir.path() / "install.log").string() + "' 2>&1"),
              0);
    const fs::path share = prefix / "share/orvo-football";
    for (const fs::path& p : {prefix / "bin/orvo", share / "Scenes/Main.json", share / "fonts/DejaVuSans.ttf",
                              share / "LICENSES.md", prefix / "share/doc/orvo-football/LICENSE"})
        EXPECT_TRUE(fs::exists(p)) << p;

    // From a folder that has no content of its own, with nothing in the
    // environment that points at the source tree.
    auto run = [&](const std::string& args) {
        std::string cmd = "cd '" + dir.str() + "' && env -u DISPLAY -u ORVO_CONTENT '" + (prefix / "bin/orvo").string() +
                          "' --headless --data-dir '" + (dir.path() / "data").string() + "' " + args + " 2>&1";
        ExeResult r;
        FILE* p = popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
        int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    };
    ExeResult played = run("--frames 120 --summary '" + (dir.path() / "s.json").string() + "'");
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_TRUE(fs::exists(dir.path() / "s.json"));
    EXPECT_THAT(played.output, Not(HasSubstr("no font could be read")));

    // Without its share folder the program must not find the source tree's content instead.
    fs::rename(share, prefix / "share/moved-away");
    ExeResult lost = run("--frames 10");
    EXPECT_NE(lost.exitCode, 0) << lost.output;
    EXPECT_THAT(lost.output, HasSubstr("No first scene at content/Scenes/Main.json"));
}
