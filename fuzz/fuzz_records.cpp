// Content records read through RecordReader (AdsData.json,
// AdvertisementData.json, Prefabs/Data/AudioData.json and any record of the
// supported field types): any text either fills the records or fails with a
// ContentError. The engine's value types read by ComponentReader go through
// the same input.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "FuzzSetup.h"
#include "ads/AdsData.h"
#include "ads/AdvertisementData.h"
#include "core/AudioData.h"
#include "platform/ComponentReader.h"
#include "platform/ContentError.h"
#include "platform/RecordReader.h"

using namespace orvo;

namespace {

// One member of each field type the reader supports.
struct Inner {
    std::string name;
    std::vector<float> values;
    void ReadRecord(const RecordReader& r) {
        r.Read("name", name);
        r.Read("values", values);
    }
};

struct AllFields {
    bool flag = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    float f = 0;
    double d = 0;
    std::string text;
    std::vector<int> ints;
    std::vector<std::vector<std::string>> table;
    Inner inner;
    std::vector<Inner> inners;

    void ReadRecord(const RecordReader& r) {
        r.Read("flag", flag);
        r.Read("i8", i8);
        r.Read("u8", u8);
        r.Read("i16", i16);
        r.Read("u16", u16);
        r.Read("i32", i32);
        r.Read("u32", u32);
        r.Read("i64", i64);
        r.Read("f", f);
        r.Read("d", d);
        r.Read("text", text);
        r.Read("ints", ints);
        r.Read("table", table);
        r.Read("inner", inner);
        r.Read("inners", inners);
    }
};

void Finite(float v) {
    if (!std::isfinite(v)) std::abort();
}

void ReadValueTypes(const RecordReader& root) {
    ComponentReader r(root, nullptr);
    Vector2 v2;
    Vector3 v3;
    Quaternion q;
    Color c;
    r.Read("v2", v2);
    r.Read("v3", v3);
    r.Read("q", q);
    r.Read("color", c);
    // Like the record reader's own float fields: a value read is a usable number.
    for (float v : {v2.x, v2.y, v3.x, v3.y, v3.z, q.x, q.y, q.z, q.w, c.r, c.g, c.b, c.a}) Finite(v);
}

template <class T>
void ReadAs(const nlohmann::json& json) {
    T record;
    try {
        RecordReader(json, "fuzz.json").ReadValue(record);
    } catch (const ContentError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    FuzzSetup::UseContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json json;
    try {
        json = RecordReader::ParseText(FuzzSetup::Text(data, size), "fuzz.json");
    } catch (const ContentError&) {
        return 0;
    }
    ReadAs<AllFields>(json);
    ReadAs<AdsData>(json);
    ReadAs<AdvertisementData>(json);
    ReadAs<AudioData>(json);
    try {
        ReadValueTypes(RecordReader(json, "fuzz.json"));
    } catch (const ContentError&) {
    }
    return 0;
}
