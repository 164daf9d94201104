#pragma once
// The kinds of ball skin. The value is also the index of the kind's page in
// the shop; the name is the last part of the kind's picture folder
// ("BallImage/Coin").
#include <array>
#include <cstdint>

enum class ShopItemEnum : int32_t { Coin = 0, Box = 1, Debris = 2 };

inline constexpr std::array<ShopItemEnum, 3> kShopItemKinds{ShopItemEnum::Coin, ShopItemEnum::Box,
                                                            ShopItemEnum::Debris};

inline const char* ShopItemEnumName(ShopItemEnum kind) {
    switch (kind) {
        case ShopItemEnum::Coin: return "Coin";
        case ShopItemEnum::Box: return "Box";
        case ShopItemEnum::Debris: return "Debris";
    }
    return "Coin";
}
