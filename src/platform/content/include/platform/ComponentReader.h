#pragma once
// Reads a component's settings in a template: the record rules (missing
// keeps the default, unknown is ignored, a wrong type names file and JSON
// path) plus the engine's value types.
#include <string>

#include "platform/Color.h"
#include "platform/Quaternion.h"
#include "platform/RecordReader.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {

class GameObject;

class ComponentReader : public RecordReader {
public:
    ComponentReader(const RecordReader& base, GameObject* owner) : RecordReader(base), owner_(owner) {}

    using RecordReader::Read;
    void Read(std::string_view member, Vector2& v) const;
    void Read(std::string_view member, Vector3& v) const;
    // Euler angles in degrees.
    void Read(std::string_view member, Quaternion& q) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    void Read(std::string_view member, Color& c) const;

    GameObject* owner() const { return owner_; }

    // Value parsers shared with the template loader.
    static Vector2 ToVector2(const RecordReader& at);
    static Vector3 ToVector3(const RecordReader& at);
    static Color ToColor(const RecordReader& at);

private:
    GameObject* owner_;
};

}  // namespace orvo
