// Every GLSL program the renderer builds, checked by the reference compiler
// (glslangValidator, Debian's glslang-tools) for both profiles it ships in:
// desktop GL 3.3 core and GL ES 3.0, the one phones and browsers use. The
// driver in use only ever sees one of them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "OffscreenRenderFixture.h"
#include "platform/ShaderProgram.h"

namespace orvo {
namespace {
namespace fs = std::filesystem;

struct Checked {
    int exitCode = -1;
    std::string output;
};

Checked Glslang(const fs::path& file) {
    Checked r;
    FILE* p = popen(("glslangValidator '" + file.string() + "' 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class ShaderGlslangTest : public OffscreenRenderFixture {};

TEST_F(ShaderGlslangTest, EveryProgramCompilesForGlCoreAndGlEs) {
    ASSERT_EQ(std::system("command -v glslangValidator > /dev/null"), 0)
        << "glslangValidator is missing: install glslang-tools (tools/setup-deps.sh does)";
    const auto& built = ShaderProgram::BuiltSources();
    // The renderer's passes: lit mesh, shadow depth, effects, ui, debug lines.
    ASSERT_GE(built.size(), 5u);
    TempDir dir;
    for (bool gles : {false, true}) {
        for (const auto& [name, sources] : built) {
            for (const auto& [stage, body] : {std::pair{".vert", sources.vertex}, std::pair{".frag", sources.fragment}}) {
                std::string base = name;
                for (char& c : base)
                    if (c == ' ') c = '_';
                const fs::path file = dir.path() / (base + (gles ? "-es" : "-core") + stage);
                std::ofstream(file) << ShaderProgram::Prologue(gles) << body;
                Checked r = Glslang(file);
                EXPECT_EQ(r.exitCode, 0) << name << stage << (gles ? " (GL ES 3.0)" : " (GL 3.3 core)") << ":\n" << r.output;
            }
        }
    }
}

}  // namespace
}  // namespace orvo
