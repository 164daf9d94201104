/*
 * Defines the advert kinds and converts between them and their names; stored records hold the
 * numbers, so renumbering would change their meaning.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class AdsType : int32_t { banner = 0, interstitial = 1, rewarded = 2 };

// The exact, case-sensitive names of the kinds.
inline std::optional<AdsType> AdsTypeFromName(std::string_view name) {
    if (name == "banner") return AdsType::banner;
    if (name == "interstitial") return AdsType::interstitial;
    if (name == "rewarded") return AdsType::rewarded;
    return std::nullopt;
}

inline const char* AdsTypeName(AdsType t) {
    switch (t) {
        case AdsType::banner: return "banner";
        case AdsType::interstitial: return "interstitial";
        case AdsType::rewarded: return "rewarded";
    }
    // Reached only by a value cast from outside the three enumerators.
    return "?";
}
