#pragma once
// The ordered level list; a position in it is a level index.
#include <vector>

#include "framework/settings/level_data.hpp"

namespace Vantor::Core {

class LevelSettings : public Platform::Asset {
  public:
    std::vector<Platform::Ref<Level::LevelData>> Levels;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("Levels", Levels);
    }
};

}  // namespace Vantor::Core
