#pragma once
// One level: its template, kind, title, navigation data, pay and ambient sound.
#include <array>
#include <string>
#include <string_view>

#include "framework/sounds/enum_sounds.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/navigation/nav_mesh.hpp"

namespace Vantor::Core::Level {

// Tutorial levels are never picked at random once the list is exhausted.
enum class LevelType { Normal, Bonus, Tutorial };

// How the title is shown: "Level " + name, the name alone, or "Level " + the level number.
enum class Enum_LevelType { Name, Bonus, Id };

class LevelData : public Platform::Asset {
  public:
    Enum_LevelType levelNameType = Enum_LevelType::Name;
    LevelType levelType = LevelType::Normal;
    std::string levelName;
    Platform::Ref<Platform::SceneObject> prefab;
    bool useNavmesh = false;
    Platform::Ref<Platform::NavMeshData> levelNavmesh;
    int earnMoney = 0;
    Sounds::Enum_Sounds levelSound = Sounds::Enum_Sounds::Environment;
    // For a bonus level, the name of the weapon the player is handed.
    std::string bonusWeaponName;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("levelNameType", levelNameType);
        v("levelType", levelType);
        v("levelName", levelName);
        v("prefab", prefab);
        v("useNavmesh", useNavmesh);
        v("levelNavmesh", levelNavmesh);
        v("earnMoney", earnMoney);
        v("levelSound", levelSound);
        v("bonusWeaponName", bonusWeaponName);
    }
};

}  // namespace Vantor::Core::Level

template <>
struct Platform::EnumNames<Vantor::Core::Level::LevelType> {
    static constexpr const char* typeName = "LevelType";
    static constexpr std::array names = std::to_array<std::string_view>({"Normal", "Bonus", "Tutorial"});
};
template <>
struct Platform::EnumNames<Vantor::Core::Level::Enum_LevelType> {
    static constexpr const char* typeName = "Enum_LevelType";
    static constexpr std::array names = std::to_array<std::string_view>({"Name", "Bonus", "Id"});
};
