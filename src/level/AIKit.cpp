/*
 * Dresses an AI player for its role by swapping renderer looks and toggling keeper-only objects.
 * Load reads the settings, Awake resolves their paths to renderers and objects and records the
 * template's look as the outfield one, and Wear then copies one look or the other. Awake must
 * finish before Wear is of use, since the pointers are null until then.
 */
#include "level/AIKit.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(AIKit)

void AIKit::Load(const ComponentReader& r) {
    // Kept with each entry's JSON path so that Awake, which runs after the reader is done, can
    // still say where a bad path was written.
    file_ = r.file();
    if (r.Has("keeper")) {
        RecordReader list = r.Child("keeper");
        if (!list.json().is_array()) list.Fail("expected an array of parts");
        for (size_t i = 0; i < list.size(); ++i) {
            RecordReader item = list.At(i);
            Part part;
            part.jsonPath = item.path();
            if (!item.Has("path")) item.Fail("a kit part needs the \"path\" of its renderer");
            item.Read("path", part.path);
            if (!item.Has("color")) item.Fail("a kit part needs the keeper's \"color\"");
            part.keeper.color = ComponentReader::ToColor(item.Child("color"));
            if (item.Has("pattern")) {
                std::string name;
                item.Read("pattern", name);
                if (!MeshRenderer::ParsePattern(name, part.keeper.pattern))
                    item.Child("pattern").Fail("unknown pattern \"" + name + "\"");
                // Records that the keeper has a pattern of its own; otherwise Awake fills it in
                // from the renderer, which is not known yet.
                part.keeperPattern = true;
            }
            if (item.Has("patternColor")) part.keeper.patternColor = ComponentReader::ToColor(item.Child("patternColor"));
            parts_.push_back(part);
        }
    }
    if (r.Has("keeperOnly")) {
        RecordReader list = r.Child("keeperOnly");
        if (!list.json().is_array()) list.Fail("expected an array of paths");
        for (size_t i = 0; i < list.size(); ++i) {
            Extra extra;
            extra.jsonPath = list.At(i).path();
            list.At(i).ReadValue(extra.path);
            keeperOnly_.push_back(extra);
        }
    }
}

void AIKit::Awake() {
    for (Part& part : parts_) {
        Transform* t = transform()->Find(part.path);
        part.renderer = t ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
        // A wrong path stops here with its place in the content, rather than leaving a part that
        // silently never changes.
        if (!part.renderer)
            throw ContentError(file_, part.jsonPath, "no MeshRenderer at \"" + part.path + "\" below the AI player");
        // The outfield look has to be taken before the first Wear, while the renderer still shows
        // the template's settings.
        part.outfield = {part.renderer->color, part.renderer->pattern, part.renderer->patternColor};
        if (!part.keeperPattern) {
            part.keeper.pattern = part.outfield.pattern;
            part.keeper.patternColor = part.outfield.patternColor;
        }
    }
    for (Extra& extra : keeperOnly_) {
        Transform* t = transform()->Find(extra.path);
        if (!t) throw ContentError(file_, extra.jsonPath, "no object at \"" + extra.path + "\" below the AI player");
        extra.object = t->gameObject();
    }
    worn_ = AICharacter::Goalie;  // so that the first Wear sets everything
    // Also hides the keeper-only objects, whatever their active state in the template.
    Wear(AICharacter::Footballer);
}

void AIKit::Wear(AICharacter role) {
    // Repeated placements in the same role cost nothing. The check trusts worn_, so code that
    // changes these renderers elsewhere would not be corrected by a second call with the same
    // role.
    if (role == worn_) return;
    worn_ = role;
    bool keeper = role == AICharacter::Goalie;
    for (Part& part : parts_) {
        if (!part.renderer) continue;
        const Look& look = keeper ? part.keeper : part.outfield;
        part.renderer->color = look.color;
        part.renderer->pattern = look.pattern;
        part.renderer->patternColor = look.patternColor;
    }
    for (Extra& extra : keeperOnly_)
        if (extra.object) extra.object->SetActive(keeper);
}
