#pragma once
// Named physics layers: 32 slots. A scene object's layer() is a slot index; ray casts and overlap
// queries take a mask with one bit per slot. The table starts with the built-in layers and the
// game's own ("Rat" on slot 8); content names layers through it (see RegisterPhysicsTypes).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    // Every layer.
    static constexpr int kEverything = ~0;
    // What ray casts see unless told otherwise: every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    // The slot named `name`, or -1.
    static int NameToLayer(std::string_view name);
    // The name of slot `layer`; empty when the slot is unnamed or out of range.
    static const std::string& LayerToName(int layer);
    // Names slot `layer`. Throws ArgumentOutOfRangeError outside 0..31 and InvalidOperationError
    // when the slot is built in ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI") or the
    // name already belongs to another slot. An empty name clears the slot.
    static void Define(int layer, std::string_view name);
    // The mask of the named layers; names that no slot carries add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    // Back to the starting table: the built-in layers and the game's own (tests, reloading content).
    static void Reset();

    static constexpr bool InMask(int layer, int mask) {
        return layer >= 0 && layer < kCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};

}  // namespace Platform
