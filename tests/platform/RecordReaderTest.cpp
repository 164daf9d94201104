/*
 * Tests how JSON text is turned into C++ structs and what a ContentError says when that fails.
 * Text goes through ParseText, which yields a json value or throws; a reader over that value then
 * fills a struct through its ReadRecord, and nested structs and vectors are filled the same way.
 * The navigation and path tests skip ParseText and walk an already parsed tree with Child and At.
 * Where an error is caught for inspection, ADD_FAILURE follows the call that must throw, so a
 * normal return fails the test too.
 */
#include "platform/RecordReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace orvo {
namespace {

constexpr const char* kFile = "content/Prefabs/Data/AudioData.json";

// Name, volume and priority start at values unlike an empty or zeroed field, so a test can tell a
// kept default from a member that was reset.
struct Sound {
    std::string name = "none";
    float volume = 1.0f;
    bool loop = false;
    int priority = 5;
    std::vector<std::string> tags;

    // Each field already holds its default when Read gets it, and a member absent from the JSON
    // leaves it so; that is why nothing here asks Has first.
    void ReadRecord(const RecordReader& r) {
        r.Read("name", name);
        r.Read("volume", volume);
        r.Read("loop", loop);
        r.Read("priority", priority);
        r.Read("tags", tags);
    }
};

struct Mixer {
    double gain = 0.5;
    Sound fallback;
    void ReadRecord(const RecordReader& r) {
        r.Read("gain", gain);
        r.Read("fallback", fallback);
    }
};

struct AudioData {
    std::vector<Sound> sounds;
    // Not empty by default, so that a missing "ids" (stays 7, 8) and a present [] (becomes empty)
    // give different results.
    std::vector<int> ids{7, 8};
    Mixer mixer;
    std::vector<std::vector<Sound>> banks;

    void ReadRecord(const RecordReader& r) {
        r.Read("sounds", sounds);
        r.Read("ids", ids);
        r.Read("mixer", mixer);
        r.Read("banks", banks);
    }
};

// Runs both stages, so syntax errors and type errors alike leave here as ContentError. The result
// owns its strings and vectors and stays valid after the json is gone.
AudioData ReadAudio(const std::string& text) {
    nlohmann::json json = RecordReader::ParseText(text, kFile);
    AudioData data;
    RecordReader(json, kFile).ReadValue(data);
    return data;
}

TEST(RecordReaderTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // The members pitch, extra and comment match no Read call. The fallback object is present but
    // empty, so its fields must keep their defaults just as the absent gain does.
    AudioData data = ReadAudio(R"({"sounds": [{"name": "Kick", "pitch": 3, "extra": {"x": [1]}}],
                                   "mixer": {"fallback": {}}, "comment": "ignored"})");
    ASSERT_EQ(data.sounds.size(), 1u);
    EXPECT_EQ(data.sounds[0].name, "Kick");
    EXPECT_EQ(data.sounds[0].volume, 1.0f);
    EXPECT_EQ(data.sounds[0].priority, 5);
    EXPECT_EQ(data.ids, (std::vector<int>{7, 8}));
    EXPECT_EQ(data.mixer.gain, 0.5);
    EXPECT_EQ(data.mixer.fallback.name, "none");
    EXPECT_TRUE(data.banks.empty());
}

TEST(RecordReaderTest, ReadsNestedRecordsAndArraysOfThem) {
    AudioData data = ReadAudio(R"({
        "sounds": [{"name": "Goal", "volume": 0.25, "loop": true, "priority": -2, "tags": ["a", "中文"]},
                   {"name": "Coin", "volume": 2}],
        "ids": [],
        "mixer": {"gain": 3, "fallback": {"name": "Miss", "priority": 4.0}},
        "banks": [[{"name": "A"}], [], [{"name": "B"}, {"name": "C"}]]})");
    ASSERT_EQ(data.sounds.size(), 2u);
    EXPECT_EQ(data.sounds[0].volume, 0.25f);
    EXPECT_TRUE(data.sounds[0].loop);
    EXPECT_EQ(data.sounds[0].priority, -2);
    EXPECT_EQ(data.sounds[0].tags, (std::vector<std::string>{"a", "中文"}));
    EXPECT_EQ(data.sounds[1].volume, 2.0f);  // an integer is a fine float
    EXPECT_TRUE(data.ids.empty());           // present and empty replaces the default
    EXPECT_EQ(data.mixer.gain, 3.0);
    EXPECT_EQ(data.mixer.fallback.name, "Miss");
    EXPECT_EQ(data.mixer.fallback.priority, 4);  // 4.0 is a whole number
    // ASSERT, because the next line indexes bank 2 and must not run on a shorter vector.
    ASSERT_EQ(data.banks.size(), 3u);
    EXPECT_EQ(data.banks[2][1].name, "C");
}

TEST(RecordReaderTest, WrongTypesNameTheFileAndTheJsonPath) {
    struct Case { const char* text; const char* message; };
    // Messages are matched as substrings; the first and last rows also fix the file prefix, and
    // the last shows that an error at the root has no path part. For an int, 1.5 fails as not
    // whole, while 1e10 is whole and fails on range; -2147483649 is one below the smallest 32-bit
    // int. 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    const Case cases[] = {
        {R"({"sounds": [{}, {}, {}, {"volume": "loud"}]})",
         "content/Prefabs/Data/AudioData.json: /sounds/3/volume: expected a number, got a string"},
        {R"({"sounds": [{"priority": 1.5}]})", "/sounds/0/priority: expected an integer, got 1.5"},
        {R"({"sounds": [{"priority": 3000000000}]})", "/sounds/0/priority: 3000000000 is out of range"},
        {R"({"sounds": [{"priority": -2147483649}]})", "/sounds/0/priority: -2147483649 is out of range"},
        {R"({"sounds": [{"priority": 1e10}]})", "/sounds/0/priority: 10000000000.0 is out of range"},
        {R"({"sounds": [{"volume": 1e39}]})", "/sounds/0/volume: 1e+39 is out of range"},
        {R"({"sounds": [{"loop": 1}]})", "/sounds/0/loop: expected true or false, got a number"},
        {R"({"sounds": [{"name": null}]})", "/sounds/0/name: expected a string, got null"},
        {R"({"sounds": [{"tags": ["a", 2]}]})", "/sounds/0/tags/1: expected a string, got a number"},
        {R"({"sounds": {}})", "/sounds: expected an array, got an object"},
        {R"({"sounds": [5]})", "/sounds/0: expected an object, got a number"},
        {R"({"ids": [1, "2"]})", "/ids/1: expected an integer, got a string"},
        {R"({"mixer": {"gain": true}})", "/mixer/gain: expected a number, got a boolean"},
        {R"({"banks": [[], [{"loop": "yes"}]]})", "/banks/1/0/loop: expected true or false, got a string"},
        {R"([1, 2])", "content/Prefabs/Data/AudioData.json: expected an object, got an array"},
    };
    for (const Case& c : cases) {
        try {
            ReadAudio(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentError& e) {
            EXPECT_THAT(std::string(e.what()), HasSubstr(c.message))
                << "got:  " << e.what() << "\nwant: " << c.message;
            EXPECT_EQ(e.file(), kFile);
        }
    }
}

// JSON Pointer escaping: ~ is written ~0 and / is written ~1. Unescaped, the member a/b would look
// like two steps in the path. Child and Read take the raw names.
TEST(RecordReaderTest, MemberNamesAreEscapedInThePath) {
    nlohmann::json json = nlohmann::json::parse(R"({"a/b": {"c~d": "x"}})");
    int value = 0;
    try {
        RecordReader(json, kFile).Child("a/b").Read("c~d", value);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath(), "/a~1b/c~0d");
        // The detail is the reason alone, without file or path, so it can be compared whole.
        EXPECT_EQ(e.detail(), "expected an integer, got a string");
    }
}

// The path names the very value at fault, not an equal one elsewhere in the
// file, and starts from the path the reader was made with.
TEST(RecordReaderTest, ThePathNamesTheValueItselfBelowTheReadersOwnPath) {
    // Three of the four elements are equal objects. A path found by searching for an equal value
    // would stop at the first one, under a, and both rows for b would fail.
    nlohmann::json json = nlohmann::json::parse(R"({"a": [{"x": "s"}, 1], "b": [{"x": "s"}, {"x": "s"}]})");
    struct Case { const char* member; size_t index; const char* path; } cases[] = {
        {"a", 0, "/base/a/0/x"},
        {"b", 0, "/base/b/0/x"},
        {"b", 1, "/base/b/1/x"},
    };
    for (const Case& c : cases) {
        RecordReader root(json, kFile, "/base");
        RecordReader item = root.Child(c.member).At(c.index);
        // A reader knows its path before anything goes wrong, and the error from Read below must
        // report the same one.
        EXPECT_EQ(item.Child("x").path(), c.path);
        int value = 0;
        try {
            item.Read("x", value);
            ADD_FAILURE() << c.path;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath(), c.path);
        }
    }
}

TEST(RecordReaderTest, NavigationHelpersFailWithThePath) {
    nlohmann::json json = nlohmann::json::parse(R"({"list": [10, 20], "name": "n"})");
    RecordReader root(json, kFile);
    EXPECT_TRUE(root.Has("list"));
    EXPECT_FALSE(root.Has("missing"));
    // The size is the member count for an object and the element count for an array; for a string
    // it is 0, as checked on name below.
    EXPECT_EQ(root.size(), 2u);
    RecordReader list = root.Child("list");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.At(1).path(), "/list/1");
    EXPECT_EQ(list.At(1).json(), 20);
    // Asking an array for a member answers false instead of throwing.
    EXPECT_FALSE(list.Has("list"));
    EXPECT_EQ(root.Child("name").size(), 0u);
    // Unlike Read, which keeps the default, Child has nothing to return for a missing member and
    // throws.
    EXPECT_THROW(root.Child("missing"), ContentError);
    try {
        list.At(2);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        // The path stops at the list itself, since there is no element 2 to name.
        EXPECT_EQ(e.jsonPath(), "/list");
    }
    try {
        // Fail lets the caller raise an error of its own that still carries the reader's file and
        // path.
        root.Child("name").Fail("not a known sound");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "content/Prefabs/Data/AudioData.json: /name: not a known sound");
    }
}

TEST(RecordReaderTest, ParseTextNamesTheFileAndTheByteOffset) {
    try {
        // Offsets count from 1: the first line has 8 bytes, the newline is the 9th, and the }
        // standing where a value belongs is the 16th.
        RecordReader::ParseText("{\"a\": 1,\n \"b\": }", "content/Levels/Level3.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("content/Levels/Level3.json: invalid JSON at byte 16: ", 0), 0u) << what;
        // The library starts its own messages with a json.exception tag, which must not reach the
        // reader of the error.
        EXPECT_THAT(what, Not(HasSubstr("json.exception")));
    }
    EXPECT_THROW(RecordReader::ParseText("", "empty.json"), ContentError);
    EXPECT_EQ(RecordReader::ParseText(" [1] ", "ok.json"), nlohmann::json::array({1}));
    // The parser alone would end the text at a NUL byte and ignore the rest.
    try {
        // The NUL is appended to a std::string because a plain literal would be cut short there.
        // The 8 bytes before it are valid JSON, so byte 9 must be the one reported, ahead of the
        // bad bracket after it.
        RecordReader::ParseText(std::string("{\"a\": 1}") + '\0' + "{\"b\": ]", "nul.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "nul.json: invalid JSON at byte 9: a NUL byte");
    }
}

TEST(RecordReaderTest, NestingIsBoundedWhereverItHappens) {
    const int most = RecordReader::kMaxNesting;
    // An empty close leaves all the brackets open, as the case with 100000 levels below uses.
    auto nested = [](int levels, const std::string& open, const std::string& inner, const std::string& close) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += open;
        text += inner;
        for (int i = 0; i < levels; ++i) text += close;
        return text;
    };
    EXPECT_NO_THROW(RecordReader::ParseText(nested(most, "[", "", "]"), "ok.json"));
    EXPECT_NO_THROW(RecordReader::ParseText(nested(most, "{\"a\":", "1", "}"), "ok.json"));
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_NO_THROW(RecordReader::ParseText("[\"" + std::string(300, '[') + "\\\"{{\"]", "ok.json"));

    // In the second case the outer object is level 1, so the inner object number most is the one
    // too deep, with most - 1 inner ones before it; the ]] inside the string must not lower the
    // count. The last text is never closed, yet the depth must be reported, not the missing
    // brackets.
    struct Case {
        std::string text;
        size_t byte;  // of the bracket that opens one level too many
    } cases[] = {
        {nested(most + 1, "[", "", "]"), static_cast<size_t>(most) + 1},
        {"{\"s\": \"]]\", \"a\": " + nested(most, "{\"b\":", "0", "}") + "}",
         // 17 characters before the first {"b":, which opens level 2; each is 5 long.
         17 + 5 * static_cast<size_t>(most - 1) + 1},
        {nested(100000, "[", "", ""), static_cast<size_t>(most) + 1},
    };
    for (const Case& c : cases) {
        try {
            RecordReader::ParseText(c.text, "deep.json");
            ADD_FAILURE() << c.text.substr(0, 40);
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), "deep.json: at byte " + std::to_string(c.byte) + ": arrays and objects nest more than " +
                                                 std::to_string(most) + " levels deep");
        }
    }
}

TEST(RecordReaderTest, NumbersBeyondADoubleAreInvalidJsonAtTheirOffset) {
    // The parser reports these with another kind of exception than syntax errors.
    struct Case {
        // The expected byte is the last one of the number: in the first row 1e400 fills bytes 7 to
        // 11. The number must be quoted as written, so 3E+999 keeps its capital and its sign.
        const char* text;
        const char* start;
        const char* number;
    } cases[] = {
        {"{\"a\": 1e400}", "f.json: invalid JSON at byte 11: ", "1e400"},
        {"[0, -2.5e308]", "f.json: invalid JSON at byte 12: ", "-2.5e308"},
        {"{\"x\": [1, 2,\n 3E+999, 4]}", "f.json: invalid JSON at byte 20: ", "3E+999"},
    };
    for (const Case& c : cases) {
        try {
            RecordReader::ParseText(c.text, "f.json");
            ADD_FAILURE() << c.text;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(c.start, 0), 0u) << what;
            EXPECT_THAT(what, HasSubstr(std::string("'") + c.number + "'"));
            EXPECT_THAT(what, Not(HasSubstr("json.exception")));
        }
    }
    // Both ends of the range still parse: 1e308 is below the largest double, about 1.8e308, and
    // 4.9e-324 is the smallest one above zero.
    EXPECT_EQ(RecordReader::ParseText("[1e308, 4.9e-324]", "ok.json").size(), 2u);
}

}  // namespace
}  // namespace orvo
