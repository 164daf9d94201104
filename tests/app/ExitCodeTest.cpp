// The exit codes: one header names them, the README lists them, and the
// launcher returns them for what they say.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "RunExe.h"
#include "app/ExitCode.h"

using ::testing::HasSubstr;

namespace {
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(ORVO_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// name → code of every match of `pattern` (group 1 the name, 2 the code, or
// the other way round when `codeFirst`).
std::map<std::string, int> Codes(const std::string& text, const std::regex& pattern, bool codeFirst) {
    std::map<std::string, int> codes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[codeFirst ? 2 : 1];
        const int code = std::stoi((*it)[codeFirst ? 1 : 2]);
        EXPECT_TRUE(codes.emplace(name, code).second) << name << " is listed twice";
    }
    return codes;
}
}  // namespace

TEST(ExitCodeTest, TheReadmeTableListsExactlyTheCodesOfTheHeader) {
    const std::map<std::string, int> header =
        Codes(ReadSource("src/app/ExitCode.h"), std::regex(R"(static constexpr int (\w+) = (\d+);)"), false);
    std::string readme = ReadSource("README.md");
    const size_t section = readme.find("### Exit codes");
    ASSERT_NE(section, std::string::npos) << "README.md has no exit code table";
    readme = readme.substr(section, readme.find("\n\n", readme.find("| code |", section)) - section);
    const std::map<std::string, int> table = Codes(readme, std::regex(R"(\n\| (\d+) \| `(\w+)` \|)"), true);
    EXPECT_GE(header.size(), 10u);
    EXPECT_EQ(table, header);
    EXPECT_EQ(header.at("Success"), ExitCode::Success);
    EXPECT_EQ(header.at("BadOptionValue"), ExitCode::BadOptionValue);
}

TEST(ExitCodeTest, ABadValueAndABadCommandLineHaveTheirOwnCodes) {
    struct Case {
        const char* args;
        int code;
        const char* mention;
    } cases[] = {
        {"--frames abc", ExitCode::BadOptionValue, "--frames"},
        {"--frames 99999999999999999999", ExitCode::BadOptionValue, "--frames"},
        {"--screen 720by1280", ExitCode::BadOptionValue, "--screen"},
        {"--debug-draw nonsense", ExitCode::BadOptionValue, "--debug-draw"},
        {"--log-level loud", ExitCode::BadOptionValue, "--log-level"},
        {"--no-such-option", ExitCode::BadOption, "no-such-option"},
        {"--frames", ExitCode::BadOption, "--frames"},
        {"--levels 3", ExitCode::BadOption, "--autoplay"},
        {"--help", ExitCode::Success, "Usage"},
    };
    for (const Case& c : cases) {
        ExeResult r = RunOrvo(std::string("--headless ") + c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.mention)) << c.args << "\n" << r.output;
    }
}
