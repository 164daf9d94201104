// The fonts shipped in content/fonts/ are cut down to what the game shows
// (tools/make_fonts.py): every character of every label text must still be
// there, read from the content and never from the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/GlyphAtlas.h"
#include "platform/Resources.h"
#include "platform/TextLayout.h"

namespace orvo {
namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void LabelTexts(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "text" && value.is_string()) out.insert(value.get<std::string>());
            else LabelTexts(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) LabelTexts(v, out);
    }
}

// The same reading as tools/make_fonts.py: "text" values of the content's
// JSON and every one-line string literal of the game's code.
std::map<char32_t, std::string> ShownCharacters(const fs::path& source) {
    std::set<std::pair<std::string, std::string>> texts;  // text, where
    for (const auto& e : fs::recursive_directory_iterator(source / "content")) {
        if (e.path().extension() != ".json") continue;
        std::set<std::string> found;
        LabelTexts(nlohmann::json::parse(ReadAll(e.path())), found);
        for (const auto& t : found) texts.insert({t, e.path().string()});
    }
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (const char* folder : {"src/core", "src/level", "src/screens", "src/ads", "src/services", "src/app"}) {
        for (const auto& e : fs::recursive_directory_iterator(source / folder)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            const std::string code = ReadAll(e.path());
            for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it)
                texts.insert({(*it)[1].str(), e.path().string()});
        }
    }
    std::map<char32_t, std::string> chars;
    for (const auto& [text, where] : texts)
        for (char32_t c : TextLayout::DecodeUtf8(text))
            if (c >= 0x20) chars.emplace(c, where);
    return chars;
}

TEST(FontCoverageTest, EveryCharacterOfTheGamesTextsIsInTheShippedFonts) {
    Resources::SetRoot(std::string(ORVO_SOURCE_DIR) + "/content");
    const auto chars = ShownCharacters(ORVO_SOURCE_DIR);
    ASSERT_GT(chars.size(), 95u);  // at least printable ASCII: the scan found the texts
    ASSERT_TRUE(chars.count(U'飞')) << "the tuning panel's Chinese labels were not found";
    const std::string fonts = Resources::Root() + "/fonts/";
    int missing = 0;
    for (TextFont style : {TextFont::Regular, TextFont::Bold}) {
        for (const auto& [c, where] : chars) {
            const std::string file = GlyphAtlas::Shared().FaceFileFor(style, c);
            if (file.rfind(fonts, 0) == 0) continue;
            if (++missing <= 20)
                ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c) << std::dec << " (from " << where
                              << ") has no glyph in content/fonts/ (got \"" << file
                              << "\"): run /usr/bin/python3 tools/make_fonts.py";
        }
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace orvo
