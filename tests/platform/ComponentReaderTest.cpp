// The engine's value types in component settings: the shapes they take and
// the faults they refuse, with the JSON path of the faulty value.
#include "platform/ComponentReader.h"

#include <gtest/gtest.h>

#include <string>

#include "MathPrinters.h"
#include "platform/ContentError.h"

namespace orvo {
namespace {

struct Settings {
    Vector2 size;
    Vector3 offset;
    Color tint;
};

// Reads the members that the text has; a fault comes back as its what().
std::string Read(const std::string& text, Settings& out) {
    const nlohmann::json json = nlohmann::json::parse(text);
    const ComponentReader r(RecordReader(json, "Prefabs/X.json", "/components/0"), nullptr);
    try {
        r.Read("size", out.size);
        r.Read("offset", out.offset);
        r.Read("tint", out.tint);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(ComponentReaderTest, ValueTypesTakeTheirDocumentedShapes) {
    Settings s;
    ASSERT_EQ(Read(R"({"size": [320, 120.5], "offset": 2, "tint": "#FF000080"})", s), "");
    EXPECT_EQ(s.size, Vector2(320, 120.5f));
    EXPECT_EQ(s.offset, Vector3(2, 2, 2));
    EXPECT_EQ(s.tint, Color::FromRGBA8(255, 0, 0, 128));
    ASSERT_EQ(Read(R"({"offset": [1, -2, 3e38], "tint": [1, 0.5, 0.25]})", s), "");
    EXPECT_EQ(s.offset, Vector3(1, -2, 3e38f));
    EXPECT_EQ(s.tint, Color(1, 0.5f, 0.25f, 1));
}

TEST(ComponentReaderTest, FaultsNameTheValueAndKeepNoInfinity) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        // Past the largest float: read as is, these would be infinite.
        {R"({"offset": 1e39})", "Prefabs/X.json: /components/0/offset: 1e+39 is out of range"},
        {R"({"offset": [0, -5e40, 0]})", "Prefabs/X.json: /components/0/offset/1: -5e+40 is out of range"},
        {R"({"tint": [1, 1, 1e300]})", "Prefabs/X.json: /components/0/tint/2: 1e+300 is out of range"},
        {R"({"size": [1, "2"]})", "Prefabs/X.json: /components/0/size/1: expected a number, got a string"},
        {R"({"size": [1, 2, 3]})", "Prefabs/X.json: /components/0/size: expected an array of 2 numbers"},
        {R"({"tint": [1, 1]})", "Prefabs/X.json: /components/0/tint: expected an array of 3 to 4 numbers"},
        {R"({"tint": "#12345"})", "Prefabs/X.json: /components/0/tint: expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\""},
    };
    for (const Case& c : cases) {
        Settings s;
        EXPECT_EQ(Read(c.text, s), c.error) << c.text;
    }
}

}  // namespace
}  // namespace orvo
