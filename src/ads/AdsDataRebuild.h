#pragma once
// The authoring-time rebuild of the placement lists from the tab-separated
// tables "AdvertisementData_AppLovinMax_Android" / "_IOS" (content/*.txt).
//
// Table rules: lines are cut at LF only (a CR stays at the end of the
// line's last field); the first line is a header; the piece after the last
// LF is never read, so a last row without a line break is lost; fields are
// cut at TAB, fields past the fourth are ignored:
//     name <TAB> kind ("banner" | "interstitial" | "rewarded") <TAB>
//     description <TAB> JSON array of {"ad_source","ad_id","ad_order"}
//
// A faulty row (fewer than four fields, an unknown kind, a unit array that
// does not read, a repeated or negative ad_order) throws ContentError naming
// the table, the row and the values; the rows before it stay in the list.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsData.h"

class AdsDataRebuild {
public:
    // Clears `target`, then fills it from the table resource.
    static void RebuildList(const std::string& resourceName, std::vector<AdsInfo>& target);
    // The same from text already loaded; `resourceName` names it in errors.
    static void RebuildFromText(const std::string& resourceName, const std::string& text,
                                std::vector<AdsInfo>& target);

    // Every piece of the text cut at LF, each cut at TAB.
    static std::vector<std::vector<std::string>> SplitTable(const std::string& text);

    // The text the rules never read: what follows the last line break,
    // unless that is empty (a text with no line break is only a header).
    struct UnreadText {
        size_t line = 0;  // counted from 1
        std::string text;
    };
    static std::optional<UnreadText> FindUnreadText(const std::string& text);

    // The record as the game reads it (AdsData.json).
    static nlohmann::ordered_json ToJson(const AdsData& data);

    // `orvo --rebuild-ads`: rebuilds both lists and rewrites AdsData.json in
    // the resource root. On a faulty row the file is left as it was. Text
    // after a table's last line break is not read, by the table rules: the
    // record is rebuilt without it and the run names it and fails. Returns
    // the process exit code: 0, or 1 (a content fault) on any fault.
    static int RunTool(const std::string& contentDir);

private:
    static AdsInfo ReadRow(const std::string& resourceName, size_t row, const std::vector<std::string>& fields);
    static std::vector<AdsIDJson> ReadUnits(const std::string& resourceName, size_t row, const std::string& placement,
                                            const std::string& field);
    static std::vector<AdsIDJson> InWaterfallOrder(const std::string& resourceName, size_t row,
                                                   const std::string& placement, std::vector<AdsIDJson> units);
};
