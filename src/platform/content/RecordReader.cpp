/*
 * Parses JSON text and gives checked access to its nodes, with every fault thrown as a
 * ContentError naming the file and the place. ParseText makes the tree, a reader is set on its
 * top, and Child and At step down to readers that the Read methods take values from. Readers point
 * into the tree instead of copying it. Where a node lies is worked out only when asked for, by
 * searching from the top, so reading valid data spends nothing on paths.
 */
#include "platform/RecordReader.h"

#include <cmath>

namespace orvo {
namespace {

// JSON pointer escaping of one member name.
std::string EscapeMember(std::string_view member) {
    std::string escaped;
    escaped.reserve(member.size());
    for (char c : member) {
        // Escaping in one pass keeps the added '~' from being escaped again: "a/b~c" becomes
        // "a~1b~0c".
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string NumberText(const nlohmann::json& value) { return value.dump(); }

std::string Range(int64_t min, int64_t max) { return " (" + std::to_string(min) + " to " + std::to_string(max) + ")"; }

// Appends the JSON pointer of `target` below `at` to `path`; false when it
// is not there. Only a fault being reported walks the tree.
bool AppendPathTo(const nlohmann::json& at, const nlohmann::json* target, std::string& path) {
    // Addresses are compared, not values: two equal numbers in one array are still different
    // places.
    if (&at == target) return true;
    // Each failed branch is cut back to this length before the next is tried, so only the steps
    // that lead to the target remain, such as "/items/2".
    const size_t mark = path.size();
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            path += "/";
            path += EscapeMember(it.key());
            if (AppendPathTo(*it, target, path)) return true;
            path.resize(mark);
        }
    } else if (at.is_array()) {
        for (size_t i = 0; i < at.size(); ++i) {
            path += "/";
            path += std::to_string(i);
            if (AppendPathTo(at[i], target, path)) return true;
            path.resize(mark);
        }
    }
    return false;
}

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string Untagged(std::string message) {
    if (size_t tagEnd = message.find("] "); message.rfind("[json.exception", 0) == 0 && tagEnd != std::string::npos) {
        message.erase(0, tagEnd + 2);
    }
    return message;
}

// Offset of the bracket that opens a level past RecordReader::kMaxNesting,
// or npos. Exact for valid JSON; for invalid text either this or the
// parser reports a fault.
size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Brackets inside strings are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of N, the opening bracket number N + 1 that is still unclosed is the
            // one reported.
            if (++depth > RecordReader::kMaxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// Builds nothing; notes where the parser gave up. A number beyond a double
// ("1e400") stops the parse with an out_of_range error that carries no byte
// offset, so a second pass over the text finds it.
class ErrorOffset : public nlohmann::json_sax<nlohmann::json> {
public:
    // How many bytes had been read when the parser reported its fault.
    size_t byte = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        // The other handlers return true to keep the parse going; false ends it here.
        byte = position;
        return false;
    }
};

}  // namespace

// Only the node's address is kept. The tree must outlive this reader and those made from it, and
// must not be changed meanwhile, or the pointers dangle.
RecordReader::RecordReader(const nlohmann::json& node, std::string file, std::string path)
    : node_(&node), origin_(std::make_shared<const Origin>(Origin{std::move(file), std::move(path), &node})) {}

std::string RecordReader::path() const {
    // Starts from the path given for the top node; when this reader is on the top itself, nothing
    // is added.
    std::string path = origin_->path;
    AppendPathTo(*origin_->top, node_, path);
    return path;
}

bool RecordReader::Has(std::string_view member) const {
    // A member whose value is null counts as present; a node that is not an object has no members.
    return node_->is_object() && node_->find(member) != node_->end();
}

RecordReader RecordReader::Child(std::string_view member) const {
    const nlohmann::json* value = Find(member);
    // Fail throws, so the pointer is never null when it is followed below.
    if (!value) Fail("missing member \"" + std::string(member) + "\"");
    return Within(*value);
}

RecordReader RecordReader::At(size_t index) const {
    ExpectArray();
    // Both checks come before the access, as the library's const operator[] does not check the
    // index and reading past the end is undefined.
    if (index >= node_->size()) {
        Fail("index " + std::to_string(index) + " is past the end (" + std::to_string(node_->size()) +
             " elements)");
    }
    return Within((*node_)[index]);
}

size_t RecordReader::size() const {
    // The library would give 1 for a plain number or string; here these count as having no
    // elements.
    return (node_->is_array() || node_->is_object()) ? node_->size() : 0;
}

void RecordReader::Fail(std::string_view what) const { throw ContentError(origin_->file, path(), std::string(what)); }

nlohmann::json RecordReader::ParseText(const std::string& text, const std::string& file) {
    // The parser takes a NUL byte for the end of the text and would ignore
    // whatever follows it; JSON has no place for one.
    if (size_t nul = text.find('\0'); nul != std::string::npos)
        throw ContentError(file, "", "invalid JSON at byte " + std::to_string(nul + 1) + ": a NUL byte");
    // Runs before the parser, so text nested too deeply is refused before a tree is built from it.
    // Offsets count from 0 and messages from 1, hence the + 1.
    if (size_t deep = TooDeepAt(text); deep != std::string::npos) {
        throw ContentError(file, "", "at byte " + std::to_string(deep + 1) + ": arrays and objects nest more than " +
                                         std::to_string(kMaxNesting) + " levels deep");
    }
    // parse_error derives from the library's general exception, so its handler has to come first.
    // It carries its own offset; the general handler needs the second pass.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, "", "invalid JSON at byte " + std::to_string(e.byte) + ": " + Untagged(e.what()));
    } catch (const nlohmann::json::exception& e) {
        ErrorOffset offset;
        nlohmann::json::sax_parse(text, &offset);
        throw ContentError(file, "", "invalid JSON at byte " + std::to_string(offset.byte) + ": " + Untagged(e.what()));
    }
}

// The words carry their article, so that they fit straight after "got ". All three number types
// read the same, as the difference means nothing to whoever edits the data.
std::string RecordReader::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::binary: return "binary data";
        case nlohmann::json::value_t::discarded: return "nothing";
    }
    return "an unknown value";
}

const nlohmann::json* RecordReader::Find(std::string_view member) const {
    ExpectObject();
    auto it = node_->find(member);
    // Null means that the member is absent; a member holding JSON null still gives a pointer to
    // its node.
    return it == node_->end() ? nullptr : &*it;
}

void RecordReader::ExpectObject() const {
    if (!node_->is_object()) Fail("expected an object, got " + Describe(*node_));
}

void RecordReader::ExpectArray() const {
    if (!node_->is_array()) Fail("expected an array, got " + Describe(*node_));
}

bool RecordReader::ReadBool() const {
    // Nothing is converted: 0, 1 and "true" are refused.
    if (!node_->is_boolean()) Fail("expected true or false, got " + Describe(*node_));
    return node_->get<bool>();
}

int64_t RecordReader::ReadInteger(int64_t min, int64_t max) const {
    // This test must come before the next one, because is_number_integer is true for unsigned
    // values too, and reading 18446744073709551615 as int64 would give -1.
    if (node_->is_number_unsigned()) {
        const uint64_t value = node_->get<uint64_t>();
        // A negative max is caught before the cast, which would turn -1 into the largest uint64
        // and let any value through.
        if (max < 0 || value > static_cast<uint64_t>(max)) Fail(NumberText(*node_) + " is out of range" + Range(min, max));
        return static_cast<int64_t>(value);
    }
    if (node_->is_number_integer()) {
        const int64_t value = node_->get<int64_t>();
        if (value < min || value > max) Fail(NumberText(*node_) + " is out of range" + Range(min, max));
        return value;
    }
    if (node_->is_number_float()) {
        // Tools sometimes write whole numbers as 2.0; a fraction is a mistake.
        const double value = node_->get<double>();
        // 2.0 equals its truncated value and goes on; 2.5 truncates to 2 and is refused.
        if (!std::isfinite(value) || std::trunc(value) != value) {
            Fail("expected an integer, got " + NumberText(*node_));
        }
        // Compare in long double so that the int64 limits are exact.
        if (static_cast<long double>(value) < static_cast<long double>(min) ||
            static_cast<long double>(value) > static_cast<long double>(max)) {
            Fail(NumberText(*node_) + " is out of range" + Range(min, max));
        }
        return static_cast<int64_t>(value);
    }
    // Reached by anything that is not a number. No return is needed, since Fail does not come
    // back.
    Fail("expected an integer, got " + Describe(*node_));
}

double RecordReader::ReadNumber(double lowest, double max) const {
    if (!node_->is_number()) Fail("expected a number, got " + Describe(*node_));
    const double value = node_->get<double>();
    // Both limits are allowed values. The isfinite test is needed for NaN, which compares false
    // with either limit and would pass.
    if (!std::isfinite(value) || value < lowest || value > max) Fail(NumberText(*node_) + " is out of range");
    return value;
}

std::string RecordReader::ReadString() const {
    // A number is not turned into text: 5 is refused where "5" is accepted.
    if (!node_->is_string()) Fail("expected a string, got " + Describe(*node_));
    return node_->get<std::string>();
}

}  // namespace orvo
