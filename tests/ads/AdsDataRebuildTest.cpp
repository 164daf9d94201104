// The advert tables: their text format, the waterfall order, the refusal of
// faulty rows, and the authoring tool that rewrites AdsData.json.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "ads/AdsData.h"
#include "ads/AdsDataRebuild.h"
#include "platform/ContentError.h"
#include "platform/LogCapture.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

namespace {
// The header ends with its line break but the row below does not, so each test decides for itself
// whether the last row is a finished one.
const std::string kHeader = "Name\tAdsType\tDscribe\tAdsIDJsons\n";
const std::string kRewardRow =
    "reward\trewarded\tvideo\t[{\"ad_source\":\"max\",\"ad_id\":\"m\",\"ad_order\":0}]";

std::vector<AdsInfo> Rebuild(const std::string& text) {
    std::vector<AdsInfo> list;
    AdsDataRebuild::RebuildFromText("Table", text, list);
    return list;
}

std::vector<int32_t> Orders(const AdsInfo& info) {
    std::vector<int32_t> orders;
    for (auto& u : info.AdsIDJsons) orders.push_back(u.ad_order);
    return orders;
}

// The identifier repeats the order, so {2, 0} gives units "u2" and "u0". A test can then see
// whether a unit kept its identifier when it was moved.
std::string UnitsWithOrders(std::initializer_list<int> orders) {
    std::string json = "[";
    for (int o : orders) {
        // Anything longer than the opening bracket means that a unit is already there and a comma
        // is needed.
        if (json.size() > 1) json += ",";
        json += "{\"ad_source\":\"max\",\"ad_id\":\"u" + std::to_string(o) + "\",\"ad_order\":" + std::to_string(o) + "}";
    }
    return json + "]";
}

// Rebuilds and returns the error text; the list keeps what was read.
std::string RebuildError(const std::string& text, std::vector<AdsInfo>& list) {
    // An empty return value means that no ContentError was thrown. The list is the caller's, so
    // the rows read before the fault can still be checked after it.
    try {
        AdsDataRebuild::RebuildFromText("Table", text, list);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// Binary mode keeps line breaks as they are, so two results can be compared byte for byte. A file
// that cannot be opened gives an empty text.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(AdsDataRebuildTest, OnlyRowsBetweenHeaderAndLastLineBreakAreRead) {
    // The first line is taken as the header and whatever follows the last LF is dropped. A single
    // row without its LF therefore gives no placement, and two rows with one LF between them give
    // one.
    struct Case { const char* what; std::string text; size_t placements; } cases[] = {
        {"empty text", "", 0},
        {"header only", "Name\tAdsType", 0},
        {"header and one LF", kHeader, 0},
        {"one row and the final LF", kHeader + kRewardRow + "\n", 1},
        {"one row without the final LF", kHeader + kRewardRow, 0},
        {"two rows, the last without LF", kHeader + kRewardRow + "\n" + kRewardRow, 1},
    };
    for (auto& c : cases) EXPECT_EQ(Rebuild(c.text).size(), c.placements) << c.what;
}

TEST(AdsDataRebuildTest, RowFieldsFillThePlacement) {
    auto list = Rebuild(kHeader + "banner\tbanner\tbottom strip\t[]\n" + kRewardRow + "\tnote column\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, "banner");
    EXPECT_EQ(list[0].AdsType, AdsType::banner);
    EXPECT_EQ(list[0].Dscribe, "bottom strip");
    EXPECT_TRUE(list[0].AdsIDJsons.empty()) << "an empty unit array is a placement without units";
    // A fifth field reads the same as without it.
    EXPECT_EQ(list[1].AdsType, AdsType::rewarded);
    ASSERT_EQ(list[1].AdsIDJsons.size(), 1u);
    EXPECT_EQ(list[1].AdsIDJsons[0].ad_source, "max");
    EXPECT_EQ(list[1].AdsIDJsons[0].ad_id, "m");
}

TEST(AdsDataRebuildTest, UnitsAreStoredInAscendingOrder) {
    // Orders need not be consecutive: 0, 5, 9 is accepted as it stands, and the largest 32-bit
    // value sorts last.
    struct Case { std::initializer_list<int> given; std::vector<int32_t> stored; } cases[] = {
        {{2, 0, 1}, {0, 1, 2}},
        {{0, 5, 9}, {0, 5, 9}},
        {{9, 0, 5}, {0, 5, 9}},
        {{2147483647, 0}, {0, 2147483647}},
    };
    for (auto& c : cases) {
        auto list = Rebuild(kHeader + "p\tinterstitial\t\t" + UnitsWithOrders(c.given) + "\n");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(Orders(list[0]), c.stored);
        EXPECT_EQ(list[0].AdsIDJsons[0].ad_id, "u" + std::to_string(c.stored[0])) << "units move whole";
    }
}

TEST(AdsDataRebuildTest, CarriageReturnStaysAtTheEndOfTheLastField) {
    const std::string text = "Name\tAdsType\r\nreward\trewarded\tvideo\t[]\r\nbanner\tbanner\tstrip\t[]\tnote\r\n";
    auto pieces = AdsDataRebuild::SplitTable(text);
    // The header, two rows and the empty piece after the last line break. Lines are split at LF
    // only, which is why the CR stays in the last field: the unit array in the first row, the note
    // in the second.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[1].back(), "[]\r");
    EXPECT_EQ(pieces[2].back(), "note\r");
    EXPECT_TRUE(pieces[3].size() == 1 && pieces[3][0].empty());
    // The unit array tolerates the CR as white space; the other fields are
    // not the last one and keep no CR.
    auto list = Rebuild(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Dscribe, "video");
    EXPECT_EQ(list[1].Name, "banner");
}

TEST(AdsDataRebuildTest, AdjacentTabsGiveEmptyFields) {
    auto pieces = AdsDataRebuild::SplitTable("a\t\tb\n");
    // Two tabs in a row enclose an empty field and are not merged. Otherwise an empty description
    // would move the unit array from the fourth field to the third.
    ASSERT_EQ(pieces[0].size(), 3u);
    EXPECT_EQ(pieces[0][1], "");
    auto list = Rebuild(kHeader + "p\tbanner\t\t[]\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Dscribe, "");
}

TEST(AdsDataRebuildTest, FaultyRowStopsTheRebuildKeepingTheRowsBefore) {
    // Byte positions count from 1: in "vid" followed by a cut character the fault is at byte 4.
    // The NUL case is joined from std::string parts, because a plain literal would end at the NUL,
    // and the bad name is split in two literals so that the "d" is not read as part of the hex
    // escape.
    struct Case { const char* what; std::string row; std::vector<std::string> mentions; } cases[] = {
        {"kind in another case", "bad\tRewarded\tx\t[]", {"Rewarded", "row 2 (line 3, \"bad\")"}},
        {"placement name as kind", "bad\treward\tx\t[]", {"\"reward\" is not one of"}},
        {"three fields", "bad\trewarded\tx", {"got 3"}},
        {"units not an array", "bad\trewarded\tx\t{\"ad_source\":\"max\"}", {"row 2", "/InfoList"}},
        {"units not JSON", "bad\trewarded\tx\t[{", {"row 2", "invalid JSON"}},
        {"units ended by a NUL byte", std::string("bad\trewarded\tx\t[]}") + '\0' + "]", {"row 2", "a NUL byte"}},
        {"order of the wrong type", "bad\trewarded\tx\t[{\"ad_order\":\"1\"}]", {"/InfoList/0/ad_order"}},
        {"repeated order", "bad\trewarded\tx\t" + UnitsWithOrders({0, 1, 1}),
         {"row 2 (line 3, \"bad\")", "ad_order 1 is used by both unit 2 (\"max\" \"u1\") and unit 3"}},
        {"orders missing (both 0)", "bad\trewarded\tx\t[{\"ad_id\":\"a\"},{\"ad_id\":\"b\"}]", {"ad_order 0", "unit 1 (\"\" \"a\")", "unit 2 (\"\" \"b\")"}},
        {"negative order", "bad\trewarded\tx\t" + UnitsWithOrders({0, -3}), {"unit 2 (\"max\" \"u-3\") has a negative ad_order -3"}},
        // The record is JSON: its texts must be UTF-8. The name is left out
        // of the row label when it is the faulty text.
        {"name not UTF-8", "b\xff" "d\trewarded\tx\t[]", {"row 2 (line 3): the name (field 1) is not UTF-8 text (byte 2)"}},
        {"description cut inside a character", "bad\trewarded\tvid\xc3\t[]",
         {"row 2 (line 3, \"bad\"): the description (field 3) is not UTF-8 text (byte 4)"}},
        {"surrogate in the description", "bad\trewarded\t\xed\xa0\x80\t[]", {"description (field 3)", "(byte 1)"}},
        {"overlong slash in the name", "\xc0\xaf\trewarded\tx\t[]", {"name (field 1)", "(byte 1)"}},
        {"past U+10FFFF in the description", "bad\trewarded\tok \xf4\x90\x80\x80\t[]", {"description (field 3)", "(byte 4)"}},
    };
    for (auto& c : cases) {
        std::vector<AdsInfo> list;
        std::string error = RebuildError(kHeader + kRewardRow + "\n" + c.row + "\n" + kRewardRow + "\n", list);
        ASSERT_FALSE(error.empty()) << c.what;
        EXPECT_THAT(error, HasSubstr("Table")) << c.what << ": " << error;
        for (auto& m : c.mentions) EXPECT_THAT(error, HasSubstr(m)) << c.what << ": " << error;
        ASSERT_EQ(list.size(), 1u) << c.what << ": the row before stays, the rows after are not read";
        EXPECT_EQ(list[0].Name, "reward");
    }
}

TEST(AdsDataRebuildTest, TextsInAnyScriptGoIntoTheRecord) {
    auto list = Rebuild(kHeader + "横幅\tbanner\tbas de l'écran 🎬\t[]\n");
    ASSERT_EQ(list.size(), 1u);
    AdsData data;
    data.AndroidAppLovinMax = list;
    // The trip through text matters: nlohmann's dump() throws on a string that is not UTF-8, so
    // this also shows that the record can be written.
    const nlohmann::json record = nlohmann::json::parse(AdsDataRebuild::ToJson(data).dump());
    EXPECT_EQ(record["AndroidAppLovinMax"][0]["Name"], "横幅");
    EXPECT_EQ(record["AndroidAppLovinMax"][0]["Dscribe"], "bas de l'écran 🎬");
}

TEST(AdsDataRebuildTest, TheTextAfterTheLastLineBreakIsNamedAsNotRead) {
    struct Case {
        std::string text;
        size_t line;  // 0: nothing unread
        std::string unread;
    } cases[] = {
        {kHeader + kRewardRow + "\n", 0, ""},
        {kHeader + kRewardRow, 2, kRewardRow},
        {kHeader + kRewardRow + "\r\n" + kRewardRow, 3, kRewardRow},
        {kHeader, 0, ""},
        {"header only", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        const auto unread = AdsDataRebuild::FindUnreadText(c.text);
        ASSERT_EQ(unread.has_value(), c.line != 0) << c.text;
        if (!unread) continue;
        EXPECT_EQ(unread->line, c.line) << c.text;
        EXPECT_EQ(unread->text, c.unread) << c.text;
    }
}

class AdsDataContentTest : public ::testing::Test {
protected:
    GameFixture fx;
};

TEST_F(AdsDataContentTest, StoredRecordMatchesTheTables) {
    AdsData rebuilt;
    rebuilt.OnValidate();
    auto stored = Resources::LoadJson("AdsData");
    ASSERT_TRUE(stored);
    // Compares parsed JSON, so the indentation and key order of the stored file do not matter,
    // only its values.
    EXPECT_EQ(nlohmann::json::parse(AdsDataRebuild::ToJson(rebuilt).dump()), *stored)
        << "content/AdsData.json is out of date: run orvo --rebuild-ads";
}

TEST_F(AdsDataContentTest, AuthoredPlacementsWalkNoFillNetworksBeforeMax) {
    auto& list = OrvoGameManager::Instance()->AdsData.AndroidAppLovinMax;
    struct Case { const char* name; AdsType kind; } cases[] = {
        {"banner", AdsType::banner}, {"interstitial", AdsType::interstitial}, {"reward", AdsType::rewarded}};
    for (auto& c : cases) {
        auto it = std::find_if(list.begin(), list.end(), [&](const AdsInfo& i) { return i.Name == c.name; });
        ASSERT_NE(it, list.end()) << c.name;
        EXPECT_EQ(it->AdsType, c.kind) << c.name;
        // With two units or more, the first and the last are different ones: the waterfall starts
        // at a network other than max and ends at max.
        ASSERT_GE(it->AdsIDJsons.size(), 2u) << c.name;
        EXPECT_NE(it->AdsIDJsons.front().ad_source, "max") << c.name;
        EXPECT_EQ(it->AdsIDJsons.back().ad_source, "max") << c.name;
    }
}

TEST_F(AdsDataContentTest, ToolRewritesTheRecordOnlyWhenBothTablesRead) {
    TempDir dir;
    namespace fs = std::filesystem;
    // The tool writes into the folder it is given, so it works on copies and leaves the real
    // content alone.
    for (const char* name : {"AdvertisementData_AppLovinMax_Android.txt", "AdvertisementData_AppLovinMax_IOS.txt"})
        fs::copy_file(fs::path(ORVO_SOURCE_DIR) / "content" / name, dir.path() / name);
    const fs::path record = dir.path() / "AdsData.json";
    const nlohmann::json committed = nlohmann::json::parse(ReadFile(fs::path(ORVO_SOURCE_DIR) / "content/AdsData.json"));

    LogCapture log;
    ASSERT_EQ(AdsDataRebuild::RunTool(dir.str()), 0);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(record)), committed);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("3 iOS and 3 Android placements")));

    // A faulty Android row: the error names it and the record stays as it was.
    std::ofstream(dir.path() / "AdvertisementData_AppLovinMax_Android.txt", std::ios::app)
        << "extra\tinterstitial\tx\t" << UnitsWithOrders({0, 0}) << "\n";
    // The faulty row repeats order 0. The bytes are kept here to show that a failed run does not
    // even rewrite the same values.
    const std::string before = ReadFile(record);
    EXPECT_EQ(AdsDataRebuild::RunTool(dir.str()), 1);
    EXPECT_EQ(ReadFile(record), before);
    EXPECT_THAT(log.texts(LogLevel::Error),
                Contains(HasSubstr("AdvertisementData_AppLovinMax_Android: row 4 (line 5, \"extra\")")).Times(1));
    EXPECT_FALSE(fs::exists(dir.path() / "AdsData.json.tmp"));

    // A last row without its line break is lost by the table rules: the
    // record is rebuilt without it, and the tool says so and fails.
    const std::string android = ReadFile(fs::path(ORVO_SOURCE_DIR) / "content/AdvertisementData_AppLovinMax_Android.txt");
    // Truncating removes the faulty row of the step before. The new row has valid units and lacks
    // only its line break.
    std::ofstream(dir.path() / "AdvertisementData_AppLovinMax_Android.txt", std::ios::trunc)
        << android << "extra\tinterstitial\tx\t" << UnitsWithOrders({0, 1});
    log.Clear();
    // Unlike the faulty row, this one does not stop the writing: the result is 1 although the
    // record is rebuilt.
    EXPECT_EQ(AdsDataRebuild::RunTool(dir.str()), 1);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(record)), committed) << "rebuilt as the rules read it";
    EXPECT_THAT(log.texts(LogLevel::Error),
                Contains(HasSubstr("AdvertisementData_AppLovinMax_Android: line 5 \"extra\tinterstitial")).Times(1))
        << log.texts().back();
    // Only the Android table has a row without its break, so the iOS table must not be named.
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("AdvertisementData_AppLovinMax_IOS: line"))));
    // Puts the good table back, so that the missing iOS file is the only fault in the last step.
    std::ofstream(dir.path() / "AdvertisementData_AppLovinMax_Android.txt", std::ios::trunc) << android;

    // A missing table is a fault too.
    fs::remove(dir.path() / "AdvertisementData_AppLovinMax_IOS.txt");
    EXPECT_EQ(AdsDataRebuild::RunTool(dir.str()), 1);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("AdvertisementData_AppLovinMax_IOS: missing text resource")));
    // The rebuild in between wrote the same placements, so the first bytes are still the right
    // ones to compare with.
    EXPECT_EQ(ReadFile(record), before);
}
