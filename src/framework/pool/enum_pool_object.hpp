#pragma once
// Pool identifiers. A pool asset is matched by the identifier's name text; `Empty` names no pool.
#include <array>
#include <string_view>

#include "platform/core/reflect.hpp"

namespace Vantor::Core::Pool {

enum class Enum_PoolObject {
    Empty,
    GunBullet,
    GunImpact,
    BulletDecalProjector,
    CoinImage,
};

}  // namespace Vantor::Core::Pool

template <>
struct Platform::EnumNames<Vantor::Core::Pool::Enum_PoolObject> {
    static constexpr const char* typeName = "Enum_PoolObject";
    static constexpr std::array names = std::to_array<std::string_view>(
        {"Empty", "GunBullet", "GunImpact", "BulletDecalProjector", "CoinImage"});
};

namespace Vantor::Core::Pool {

// The identifier's name text ("CoinImage"), which is how a pool asset is found; empty for a value
// outside the list.
inline std::string_view NameOf(Enum_PoolObject pool) {
    const auto& names = Platform::EnumNames<Enum_PoolObject>::names;
    const auto i = static_cast<std::size_t>(pool);
    return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace Vantor::Core::Pool
