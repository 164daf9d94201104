#pragma once
// Facts about the device the game runs on.
#include <string>
#include <string_view>

namespace orvo {

class Device {
public:
    // The system language by its Unity SystemLanguage name ("English",
    // "ChineseSimplified", "ChineseTraditional", "Chinese", ..., "Unknown").
    // Taken from the override if set, else the first preferred locale of the
    // system, else LC_ALL / LC_MESSAGES / LANG.
    static std::string SystemLanguage();

    // Accepts a language name ("Japanese") or a locale ("ja_JP", "zh-Hant").
    // Empty clears the override. Anything not recognised is ignored with a
    // warning (the system language stays in force) and returns false.
    static bool SetLanguageOverride(std::string languageOrLocale);

    // ISO 639-1 language code (optionally with script/region subtags, "zh-Hans",
    // "pt_BR"), and an ISO 3166 country code or empty. Case does not matter.
    // Chinese: script Hans or country CN/SG gives "ChineseSimplified", script
    // Hant or country TW/HK/MO "ChineseTraditional", otherwise "Chinese".
    static std::string LanguageFromLocale(std::string_view language, std::string_view country);
    // A POSIX locale such as "zh_TW.UTF-8", "en_US", "de_DE@euro"; "C" and
    // "POSIX" give "Unknown".
    static std::string LanguageFromPosixLocale(std::string_view locale);
    // True for the names SystemLanguage() can return.
    static bool IsLanguageName(std::string_view name);
};

}  // namespace orvo
