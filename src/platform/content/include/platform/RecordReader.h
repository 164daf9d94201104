#pragma once
// Fills C++ records from JSON with the rules content relies on:
// - a member that is absent keeps the record's default value;
// - members the record does not read are ignored;
// - a member of the wrong type (null included) throws ContentError naming the
//   file and the JSON path of the value.
//
// A record type takes part by having a member function
//     void ReadRecord(const RecordReader& reader);
// that calls reader.Read("Name", Name) for each of its fields. Supported field
// types: bool, integers (no fractional part, in range of the type; 2.0 is
// accepted as 2), float and double (integers accepted), std::string,
// std::vector of any supported type, and records.
//
// A reader refers to the JSON value it was given and must not outlive it.
// Readers are cheap to copy and to descend with: the JSON path of a value is
// worked out only when a fault is reported (a level is built from thousands
// of values and none of them needs its path unless it is wrong).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"

namespace orvo {

class RecordReader;

template <class T>
concept ReadableRecord = requires(T& record, const RecordReader& reader) { record.ReadRecord(reader); };

class RecordReader {
public:
    // `path` is the JSON pointer of `node` within the file ("" for the root).
    RecordReader(const nlohmann::json& node, std::string file, std::string path = "");

    // Reads member `member` of this object into `field`; leaves `field` as it
    // is when the member is absent. A vector is replaced as a whole.
    template <class T>
    void Read(std::string_view member, T& field) const {
        const nlohmann::json* value = Find(member);
        if (value) Within(*value).ReadValue(field);
    }

    // Reads this reader's own value into `out` (the root of a file, an array element).
    template <class T>
    void ReadValue(T& out) const;

    // True when this is an object with that member.
    bool Has(std::string_view member) const;
    // The member's value; fails when it is absent or this is not an object.
    RecordReader Child(std::string_view member) const;
    // An element of this array; fails when out of range or not an array.
    RecordReader At(size_t index) const;
    // Elements of an array or members of an object; 0 for anything else.
    size_t size() const;

    const nlohmann::json& json() const { return *node_; }
    const std::string& file() const { return origin_->file; }
    // The JSON pointer of this value within the file (built on each call).
    std::string path() const;

    // Throws ContentError for this value: "<file>: <path>: <what>".
    [[noreturn]] void Fail(std::string_view what) const;

    // Arrays and objects nest at most this deep in a text ParseText takes.
    // Content needs a few levels; the bound keeps every walk over a parsed
    // value (copies, comparisons, the template builder) far from the end of
    // the stack.
    static constexpr int kMaxNesting = 128;

    // Parses a whole file's text; a syntax error, a NUL byte or nesting past
    // kMaxNesting becomes a ContentError naming the file and the byte offset.
    static nlohmann::json ParseText(const std::string& text, const std::string& file);
    // "a string", "an array", "null", ... for messages.
    static std::string Describe(const nlohmann::json& value);

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    // Where the reader was made: the file, the path of the value it was
    // made on, and that value (the paths of values below it are found by
    // looking for them under it).
    struct Origin {
        std::string file;
        std::string path;
        const nlohmann::json* top;
    };

    // A reader of a value somewhere below this one's origin.
    RecordReader Within(const nlohmann::json& value) const { return RecordReader(value, origin_); }
    RecordReader(const nlohmann::json& node, std::shared_ptr<const Origin> origin)
        : node_(&node), origin_(std::move(origin)) {}

    const nlohmann::json* Find(std::string_view member) const;
    void ExpectObject() const;
    void ExpectArray() const;
    bool ReadBool() const;
    int64_t ReadInteger(int64_t min, int64_t max) const;
    double ReadNumber(double lowest, double max) const;
    std::string ReadString() const;

    const nlohmann::json* node_;
    std::shared_ptr<const Origin> origin_;
};

template <class T>
void RecordReader::ReadValue(T& out) const {
    if constexpr (std::is_same_v<T, bool>) {
        out = ReadBool();
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(int64_t) || std::is_signed_v<T>, "64-bit unsigned fields are not supported");
        out = static_cast<T>(ReadInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(ReadNumber(std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ReadString();
    } else if constexpr (IsVector<T>::value) {
        ExpectArray();
        T result;
        result.reserve(node_->size());
        for (size_t i = 0; i < node_->size(); ++i) {
            typename T::value_type item{};
            At(i).ReadValue(item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    } else if constexpr (ReadableRecord<T>) {
        ExpectObject();
        out.ReadRecord(*this);
    } else {
        static_assert(ReadableRecord<T>, "RecordReader cannot read this type: give it ReadRecord(const RecordReader&)");
    }
}

}  // namespace orvo
