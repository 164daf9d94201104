/*
 * Turns JSON nodes into vectors, rotations and colours for component fields. The Read overloads
 * look a member up and pass its node to the matching conversion, and the conversions take their
 * arrays through one checked, fixed-size buffer. Malformed input is reported through
 * RecordReader::Fail, which throws, so a field is assigned only after its whole value has been
 * read.
 */
#include "platform/ComponentReader.h"

namespace orvo {

namespace {
// Up to four numbers, in place: a level reads thousands of vectors.
struct Numbers {
    // Four slots are the limit: a caller's maxCount must not exceed them, as the loop below fills
    // one per array element.
    float v[4] = {0, 0, 0, 0};
    size_t count = 0;

    Numbers(const RecordReader& at, size_t minCount, size_t maxCount) {
        const auto& j = at.json();
        if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
            at.Fail("expected an array of " + std::to_string(minCount) +
                    (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
        }
        for (size_t i = 0; i < j.size(); ++i) {
            // As a float field: a number beyond a float (1e39) is refused, not
            // turned into infinity.
            at.At(i).ReadValue(v[i]);
        }
        count = j.size();
    }
    float operator[](size_t i) const { return v[i]; }
    size_t size() const { return count; }
};
}  // namespace

Vector2 ComponentReader::ToVector2(const RecordReader& at) {
    Numbers n(at, 2, 2);
    return {n[0], n[1]};
}

Vector3 ComponentReader::ToVector3(const RecordReader& at) {
    // A single number fills all three axes: 2 becomes (2, 2, 2), handy for a uniform scale.
    if (at.json().is_number()) {
        float f = 0;
        at.ReadValue(f);
        return {f, f, f};
    }
    Numbers n(at, 3, 3);
    return {n[0], n[1], n[2]};
}

Color ComponentReader::ToColor(const RecordReader& at) {
    const auto& j = at.json();
    if (j.is_string()) {
        Color c;
        if (!Color::TryParseHtml(j.get<std::string>(), c)) at.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    Numbers n(at, 3, 4);
    // Three numbers make an opaque colour: [1, 0, 0] gets alpha 1.
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

void ComponentReader::Read(std::string_view member, Vector2& v) const {
    // Without the member, v keeps what the caller put there, so defaults are set before reading.
    // The other overloads do the same.
    if (Has(member)) v = ToVector2(Child(member));
}
void ComponentReader::Read(std::string_view member, Vector3& v) const {
    if (Has(member)) v = ToVector3(Child(member));
}
void ComponentReader::Read(std::string_view member, Quaternion& q) const {
    if (!Has(member)) return;
    // Rotations are written as Euler angles, not as the quaternion's four components. A single
    // number works here too: 90 means 90 on each axis.
    Vector3 e = ToVector3(Child(member));
    q = Quaternion::Euler(e.x, e.y, e.z);
}
void ComponentReader::Read(std::string_view member, Color& c) const {
    if (Has(member)) c = ToColor(Child(member));
}

}  // namespace orvo
