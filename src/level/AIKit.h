#pragma once
// The kit an AI player wears for its role. One AI template serves the
// goalkeeper and the footballers, and the pool hands any of them to either
// role, so the keeper's colours and gloves are put on when the player is
// placed (IkRagdoll::Show) and taken off again for an outfield placement.
// A keeper who runs out keeps the keeper's kit: he is still the keeper.
//
// Content settings:
//   "keeper": [{"path": "Armature/Hips/Chest/Shirt", "color": "#FFD21F",
//               "pattern": "none", "patternColor": "#000000"}, ...]
//       the keeper's look of a part (a MeshRenderer at that path below the
//       root); "pattern" and "patternColor" are optional; the part's own
//       settings in the template are the outfield look
//   "keeperOnly": ["Armature/.../Glove.L", ...]
//       objects shown only on the keeper (the gloves)
#include <string>
#include <vector>

#include "level/AICharacter.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/MeshRenderer.h"

namespace orvo {
class GameObject;
}

class AIKit : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "AIKit"; }
    void Load(const orvo::ComponentReader& reader) override;
    void Awake() override;

    void Wear(AICharacter role);
    AICharacter Worn() const { return worn_; }

private:
    struct Look {
        orvo::Color color;
        orvo::MeshPattern pattern = orvo::MeshPattern::None;
        orvo::Color patternColor;
    };
    struct Part {
        std::string path;
        std::string jsonPath;
        Look keeper;
        bool keeperPattern = false;
        Look outfield;
        orvo::MeshRenderer* renderer = nullptr;
    };
    struct Extra {
        std::string path;
        std::string jsonPath;
        orvo::GameObject* object = nullptr;
    };

    std::string file_;
    std::vector<Part> parts_;
    std::vector<Extra> keeperOnly_;
    AICharacter worn_ = AICharacter::Footballer;
};
