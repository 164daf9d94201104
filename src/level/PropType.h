#pragma once
// Kinds of pickup. The names double as the last part of a pickup
// template's resource path ("Prefabs/Prop/Coin").
#include <cstdint>

enum class PropType : int32_t { Coin = 0, Box = 1, Key = 2, GetFX = 3 };

inline const char* PropTypeName(PropType type) {
    switch (type) {
        case PropType::Coin: return "Coin";
        case PropType::Box: return "Box";
        case PropType::Key: return "Key";
        case PropType::GetFX: return "GetFX";
    }
    return "Coin";
}
