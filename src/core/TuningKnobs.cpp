/*
 * Expands the knob table into one static array and builds name lookup, help text and command-line
 * parsing on it. ParseAndApply cuts the list at commas, resolves each name with Find, checks the
 * number against that knob's kind and range, and collects the results. GameTools is called only
 * after the last item has passed, which is what makes a list take effect whole or not at all. Help
 * and error texts share the same formatters, so a range reads the same in both.
 */
#include "core/TuningKnobs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/GameTools.h"

namespace {

std::string Trimmed(const std::string& s) {
    // Only spaces and tabs count as blank, and a string of nothing else must return here because
    // it has no first or last character to cut between.
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string Names() {
    std::string names;
    for (const TuningKnobs::Info& knob : TuningKnobs::All()) {
        if (!names.empty()) names += ", ";
        names += knob.name;
    }
    return names;
}

}  // namespace

const std::array<TuningKnobs::Info, TuningKnobs::kCount>& TuningKnobs::All() {
// The start value is cast to the knob's own type before it widens to double, so a float knob
// stores exactly what the float holds. The enum and this array expand the same list, so their
// order matches and Of can index by the enum value.
#define GAME_TUNING_INFO(name, type, start, lo, hi, label, slider, prefix, help)                         \
    Info{TuningKnob::name, #name, std::is_same_v<type, int> ? Kind::Int : Kind::Float,                 \
         static_cast<double>(static_cast<type>(start)), static_cast<float>(lo), static_cast<float>(hi), \
         label, slider, prefix, help},
    // Built on the first call and kept until the program ends, so pointers handed out by Find stay
    // valid.
    static const std::array<Info, kCount> all{{GAME_TUNING_KNOBS(GAME_TUNING_INFO)}};
#undef GAME_TUNING_INFO
    return all;
}

const TuningKnobs::Info* TuningKnobs::Find(const std::string& name) {
    for (const Info& knob : All())
        if (name == knob.name) return &knob;
    return nullptr;
}

int TuningKnobs::Truncate(float v) {
    if (std::isnan(v)) return 0;
    // As a float, the largest int rounds up to 2147483648, which no int can hold. The test must
    // therefore be >= and come before the cast, whose result would be undefined out there. In
    // range, 2.9 gives 2 and -2.9 gives -2.
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string TuningKnobs::FloatText(float v) {
    char buf[64];
    // Without a precision argument to_chars writes the shortest digits that read back as the same
    // float. It adds no terminating zero, so the string is built from the two ends.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string TuningKnobs::ValueText(const Info& knob, double value) {
    if (knob.kind == Kind::Int) return std::to_string(static_cast<int>(value));
    return FloatText(static_cast<float>(value));
}

std::string TuningKnobs::HelpText() {
    std::string text = "Development builds: set tuning values, a comma-separated list of NAME=VALUE";
    for (const Info& knob : All()) {
        // A row reads like "MoveSpeed (int, 17 in 0..60): horizontal speed cap on the ground".
        text += std::string("\n  ") + knob.name + " (" + (knob.kind == Kind::Int ? "int" : "float") + ", " +
                ValueText(knob, knob.start) + " in " + FloatText(knob.min) + ".." + FloatText(knob.max) + "): " +
                knob.help;
    }
    return text;
}

bool TuningKnobs::ParseAndApply(const std::string& list, bool developmentBuild, std::string& error) {
    if (!developmentBuild) {
        error = "tuning values are only set in development builds (configure with -DORVO_DEVELOPMENT_BUILD=ON)";
        return false;
    }
    // Values wait here until the whole list is valid, so a fault in a late item leaves earlier
    // knobs untouched.
    std::vector<std::pair<TuningKnob, double>> values;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        // In "MoveSpeed=20, Drag=1" the first comma is at 12, so the item is characters 0 to 11
        // and the next search starts at 13. An empty list or a trailing comma yields an empty
        // item, which is refused as an empty name.
        std::string item = Trimmed(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        size_t eq = item.find('=');
        // Without '=' eq is npos and the whole item becomes the name, so a bare "Drag" is
        // recognised and gets the "expected Drag=<number>" message below.
        std::string name = Trimmed(item.substr(0, eq));
        const Info* knob = Find(name);
        if (!knob) {
            error = (name.empty() ? std::string("empty name") : "unknown name \"" + name + "\"") + " in \"" + list +
                    "\"; the names are " + Names();
            return false;
        }
        std::string text = eq == std::string::npos ? "" : Trimmed(item.substr(eq + 1));
        // strtod rather than from_chars: not every standard library we build
        // with reads floats with the latter. The game never changes the
        // C locale, so the decimal point is a point.
        char* end = nullptr;
        double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
        // The end test refuses trailing characters as in "20x"; isfinite refuses "inf", "nan" and
        // numbers too large for a double.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
            error = std::string(knob->name) + ": expected " + knob->name + "=<number>, got \"" + item + "\"";
            return false;
        }
        // The test is on the value, not the spelling: "17.0" passes for an int knob, "17.5" does
        // not.
        if (knob->kind == Kind::Int && value != std::floor(value)) {
            error = std::string(knob->name) + " is a whole number, got " + text;
            return false;
        }
        // Rounding must precede the range test, because the limits are floats. BallMass starts at
        // 0.1f, slightly above the double 0.1, so a typed "0.1" would otherwise fall below its own
        // minimum.
        if (knob->kind == Kind::Float) value = static_cast<float>(value);
        if (value < knob->min || value > knob->max) {
            error = std::string(knob->name) + " must lie in " + FloatText(knob->min) + ".." + FloatText(knob->max) +
                    ", got " + text;
            return false;
        }
        values.emplace_back(knob->id, value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Applied in list order, so a name given twice is set twice and its later value comes last.
    for (const auto& [id, value] : values) GameTools::SetTuning(id, value);
    return true;
}
