#include "ads/AdsDataRebuild.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "ads/AdsIDJsons.h"
#include "platform/ContentError.h"
#include "platform/Log.h"
#include "platform/RecordReader.h"
#include "platform/Resources.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {
constexpr size_t kFieldCount = 4;

std::vector<std::string> Cut(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// "row 2 (line 3, "reward")" — rows count from 1 after the header.
std::string RowLabel(size_t row, const std::string& name) {
    std::string label = "row " + std::to_string(row) + " (line " + std::to_string(row + 1);
    if (!name.empty()) label += ", \"" + name + "\"";
    return label + ")";
}

// "unit 2 ("max" "id")" — units count from 1 in the row's array.
std::string UnitText(size_t index, const AdsIDJson& unit) {
    return "unit " + std::to_string(index + 1) + " (\"" + unit.ad_source + "\" \"" + unit.ad_id + "\")";
}

// Offset of the first byte that does not start a well-formed UTF-8
// sequence (no overlong forms, no surrogates, nothing past U+10FFFF), or
// npos. The rebuilt record is JSON, which holds only such text.
size_t InvalidUtf8At(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (text.size() - i < length) return i;
        const unsigned char second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return i;
        for (size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string::npos;
}

[[noreturn]] void RowFault(const std::string& resourceName, size_t row, const std::string& name,
                           const std::string& what) {
    throw ContentError(resourceName, "", RowLabel(row, name) + ": " + what);
}
}  // namespace

std::vector<std::vector<std::string>> AdsDataRebuild::SplitTable(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& piece : Cut(text, '\n')) rows.push_back(Cut(piece, '\t'));
    return rows;
}

std::optional<AdsDataRebuild::UnreadText> AdsDataRebuild::FindUnreadText(const std::string& text) {
    const size_t lastBreak = text.rfind('\n');
    // Without any line break the text is the header, which is ignored anyway.
    if (lastBreak == std::string::npos || lastBreak + 1 == text.size()) return std::nullopt;
    const size_t start = lastBreak + 1;
    const size_t line = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    return UnreadText{line, text.substr(start)};
}

void AdsDataRebuild::RebuildList(const std::string& resourceName, std::vector<AdsInfo>& target) {
    target.clear();
    std::optional<std::string> text = Resources::LoadText(resourceName);
    if (!text) throw ContentError(resourceName, "", "missing text resource (" + resourceName + ".txt under " + Resources::Root() + ")");
    RebuildFromText(resourceName, *text, target);
}

void AdsDataRebuild::RebuildFromText(const std::string& resourceName, const std::string& text,
                                     std::vector<AdsInfo>& target) {
    target.clear();
    std::vector<std::vector<std::string>> pieces = SplitTable(text);
    // The first piece is the header and the last is never read.
    if (pieces.size() < 3) return;
    for (size_t row = 1; row <= pieces.size() - 2; ++row) target.push_back(ReadRow(resourceName, row, pieces[row]));
}

AdsInfo AdsDataRebuild::ReadRow(const std::string& resourceName, size_t row, const std::vector<std::string>& fields) {
    const std::string name = fields.empty() ? std::string() : fields[0];
    // Checked before anything quotes the name in a message.
    if (size_t at = InvalidUtf8At(name); at != std::string::npos)
        RowFault(resourceName, row, "", "the name (field 1) is not UTF-8 text (byte " + std::to_string(at + 1) + ")");
    if (fields.size() < kFieldCount) {
        RowFault(resourceName, row, name,
                 "expected 4 tab-separated fields (name, kind, description, units), got " + std::to_string(fields.size()));
    }
    if (size_t at = InvalidUtf8At(fields[2]); at != std::string::npos)
        RowFault(resourceName, row, name, "the description (field 3) is not UTF-8 text (byte " + std::to_string(at + 1) + ")");
    AdsInfo info;
    info.Name = fields[0];
    std::optional<::AdsType> kind = AdsTypeFromName(fields[1]);
    if (!kind) RowFault(resourceName, row, name, "kind \"" + fields[1] + "\" is not one of banner, interstitial, rewarded");
    info.AdsType = *kind;
    info.Dscribe = fields[2];
    info.AdsIDJsons = InWaterfallOrder(resourceName, row, name, ReadUnits(resourceName, row, name, fields[3]));
    return info;
}

std::vector<AdsIDJson> AdsDataRebuild::ReadUnits(const std::string& resourceName, size_t row, const std::string& placement,
                                                 const std::string& field) {
    // The unit array is read as the member of a one-member object, exactly
    // as written (no white space added).
    const std::string wrapper = "{\"InfoList\":" + field + "}";
    const std::string label = resourceName + " " + RowLabel(row, placement) + " field 3";
    nlohmann::json json = RecordReader::ParseText(wrapper, label);
    AdsIDJsons units;
    RecordReader(json, label).ReadValue(units);
    return units.InfoList;
}

std::vector<AdsIDJson> AdsDataRebuild::InWaterfallOrder(const std::string& resourceName, size_t row,
                                                        const std::string& placement, std::vector<AdsIDJson> units) {
    std::map<int32_t, size_t> seen;  // order → index of the unit that has it
    for (size_t i = 0; i < units.size(); ++i) {
        const AdsIDJson& unit = units[i];
        if (unit.ad_order < 0) {
            RowFault(resourceName, row, placement,
                     UnitText(i, unit) + " has a negative ad_order " + std::to_string(unit.ad_order));
        }
        auto [it, fresh] = seen.emplace(unit.ad_order, i);
        if (!fresh) {
            RowFault(resourceName, row, placement,
                     "ad_order " + std::to_string(unit.ad_order) + " is used by both " +
                         UnitText(it->second, units[it->second]) + " and " + UnitText(i, unit));
        }
    }
    // With distinct, non-negative orders, counting k up from 0 and taking the
    // unit of order k gives the ascending order; a sort gives the same result
    // without stepping through every gap (an order of 2^31 − 1 is valid).
    std::stable_sort(units.begin(), units.end(),
                     [](const AdsIDJson& a, const AdsIDJson& b) { return a.ad_order < b.ad_order; });
    return units;
}

nlohmann::ordered_json AdsDataRebuild::ToJson(const AdsData& data) {
    auto list = [](const std::vector<AdsInfo>& infos) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const AdsInfo& info : infos) {
            nlohmann::ordered_json units = nlohmann::ordered_json::array();
            for (const AdsIDJson& u : info.AdsIDJsons)
                units.push_back({{"ad_source", u.ad_source}, {"ad_id", u.ad_id}, {"ad_order", u.ad_order}});
            out.push_back({{"Name", info.Name},
                           {"AdsType", static_cast<int32_t>(info.AdsType)},
                           {"Dscribe", info.Dscribe},
                           {"AdsIDJsons", units}});
        }
        return out;
    };
    return {{"IosAppLovinMax", list(data.IosAppLovinMax)}, {"AndroidAppLovinMax", list(data.AndroidAppLovinMax)}};
}

int AdsDataRebuild::RunTool(const std::string& contentDir) {
    // Otherwise the content beside the program: in a build tree that is the
    // source tree's content, which is what this tool is for.
    if (!contentDir.empty()) Resources::SetRoot(contentDir);
    AdsData data;
    try {
        data.OnValidate();
    } catch (const ContentError& e) {
        Log::Error("Advert table rebuild failed; AdsData.json left unchanged: {}", e.what());
        return 1;
    }
    // A last row without its line break is lost by the table rules; the
    // author must hear of it rather than find a placement missing later.
    bool dropped = false;
    for (const char* table : {"AdvertisementData_AppLovinMax_IOS", "AdvertisementData_AppLovinMax_Android"}) {
        const std::optional<std::string> text = Resources::LoadText(table);
        if (!text) continue;
        if (std::optional<UnreadText> unread = FindUnreadText(*text)) {
            dropped = true;
            Log::Error("{}: line {} {} is not read: a table ends with a line break after its last row; AdsData.json "
                       "is rebuilt without it", table, unread->line, Log::Quote(unread->text));
        }
    }
    // Written beside the record and renamed over it, so that a failed write
    // never leaves a half record behind.
    const fs::path target = fs::path(Resources::Root()) / "AdsData.json";
    const fs::path temporary = fs::path(Resources::Root()) / "AdsData.json.tmp";
    std::error_code ec;
    const std::string record = ToJson(data).dump(2) + "\n";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << record;
        if (!out.flush()) {
            Log::Error("Cannot write {}; AdsData.json left unchanged", temporary.string());
            fs::remove(temporary, ec);
            return 1;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        Log::Error("Cannot replace {}: {}", target.string(), ec.message());
        fs::remove(temporary, ec);
        return 1;
    }
    Log::Info("Rebuilt {}: {} iOS and {} Android placements", target.string(), data.IosAppLovinMax.size(),
              data.AndroidAppLovinMax.size());
    return dropped ? 1 : 0;
}
