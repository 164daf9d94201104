/*
 * Works out the device's language as a name such as "German". A stored override comes first, then
 * the backend's preferred locale, then the locale environment variables, and the first non-empty
 * answer wins. Locale strings from these sources all end in LanguageFromLocale, which splits the
 * tag, looks its code up in a table and settles Chinese by script or region. The override is
 * shared static state, set through SetLanguageOverride and cleared by the registered reset.
 */
#include "platform/Device.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/GlobalState.h"
#include "platform/Log.h"

namespace orvo {
namespace {

struct CodeName {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes (and a few legacy ones) to Unity's SystemLanguage names.
constexpr CodeName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},
    {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"no", "Norwegian"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},      {"zh", "Chinese"},
};
// Names with no code of their own.
constexpr std::string_view kOtherNames[] = {"ChineseSimplified", "ChineseTraditional", "Unknown"};

std::string Lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Empty text counts as all digits, so callers check the size first.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Empty subtags are dropped: "zh-Hant_TW" gives zh, Hant, TW. The parts are views into `tag`,
// which must outlive them.
std::vector<std::string_view> SplitSubtags(std::string_view tag) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= tag.size()) {
        size_t end = tag.find_first_of("-_", start);
        if (end == std::string_view::npos) end = tag.size();
        if (end > start) parts.push_back(tag.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Expects lower-case input. Script outranks region, so "hant" with "cn" is still
// ChineseTraditional.
std::string ChineseFor(const std::string& script, const std::string& region) {
    if (script == "hans") return "ChineseSimplified";
    if (script == "hant") return "ChineseTraditional";
    if (region == "cn" || region == "sg") return "ChineseSimplified";
    if (region == "tw" || region == "hk" || region == "mo") return "ChineseTraditional";
    return "Chinese";
}

std::string& Override() {
    static std::string value;
    return value;
}

GlobalState::Registration resetLanguage("Device language override", [] { Override().clear(); });

// An empty result lets SystemLanguage go on to the environment. A locale that is not in the table
// yields "Unknown", which is not empty and so ends the search.
std::string FromPreferredLocales() {
    std::string language, country;
    if (!Backend::Current().PreferredLocale(language, country) || language.empty()) return {};
    return Device::LanguageFromLocale(language, country);
}

std::string FromEnvironment() {
    // The first variable that is set and not empty decides, even if unrecognised: LC_ALL=C gives
    // "Unknown" without a look at LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0') return Device::LanguageFromPosixLocale(value);
    }
    return {};
}

}  // namespace

std::string Device::SystemLanguage() {
    if (!Override().empty()) return Override();
    if (std::string language = FromPreferredLocales(); !language.empty()) return language;
    if (std::string language = FromEnvironment(); !language.empty()) return language;
    return "Unknown";
}

bool Device::SetLanguageOverride(std::string languageOrLocale) {
    if (languageOrLocale.empty()) {
        Override().clear();
        return true;
    }
    // Names are tried before locales, so "German" is stored as it stands, while "de_DE.UTF-8" is
    // first turned into "German". The literal "Unknown" also counts as a name, so below it can
    // only mean a failed lookup.
    if (IsLanguageName(languageOrLocale)) {
        Override() = std::move(languageOrLocale);
        return true;
    }
    std::string language = LanguageFromPosixLocale(languageOrLocale);
    if (language == "Unknown") {
        Log::Warning("Language \"{}\" is neither a language name nor a known locale; using the system language",
                     languageOrLocale);
        return false;
    }
    Override() = std::move(language);
    return true;
}

std::string Device::LanguageFromLocale(std::string_view language, std::string_view country) {
    const std::vector<std::string_view> parts = SplitSubtags(language);
    if (parts.empty()) return "Unknown";
    const std::string code = Lower(parts[0]);
    std::string script;
    std::string region;
    // Length tells the subtags apart: four characters are a script unless all digits ("1996" in
    // "de-1996" is skipped), two characters or three digits a region. The first region found is
    // kept.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4 && !AllDigits(parts[i])) {
            script = Lower(parts[i]);
        } else if (region.empty() && (parts[i].size() == 2 || (parts[i].size() == 3 && AllDigits(parts[i])))) {
            region = Lower(parts[i]);
        }
    }
    // A separate country beats what the tag said; one of four characters, such as "Hant", is taken
    // as a script.
    if (country.size() == 4) {
        script = Lower(country);
    } else if (!country.empty()) {
        region = Lower(country);
    }
    if (code == "zh") return ChineseFor(script, region);
    for (const CodeName& entry : kLanguages) {
        if (entry.code == code) return std::string(entry.name);
    }
    return "Unknown";
}

std::string Device::LanguageFromPosixLocale(std::string_view locale) {
    // "zh_TW.UTF-8", "de_DE@euro", or a LANGUAGE-style list "zh_TW:en".
    const size_t end = locale.find_first_of(".@:");
    // Without a separator `end` is npos and substr keeps the whole text.
    return LanguageFromLocale(locale.substr(0, end), "");
}

bool Device::IsLanguageName(std::string_view name) {
    if (name.empty()) return false;
    for (const CodeName& entry : kLanguages) {
        if (entry.name == name) return true;
    }
    return std::find(std::begin(kOtherNames), std::end(kOtherNames), name) != std::end(kOtherNames);
}

}  // namespace orvo
