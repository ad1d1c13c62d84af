/*
 * Keeps one process-wide table of layer names and turns names into slot numbers and bit masks. The
 * functions here reach the table through Names(), which fills it on first use, so no setup call is
 * needed. Lookups scan the slots in order, and Define keeps non-empty names unique so that a name
 * leads to one slot. The table has no lock, so Define or Reset must not overlap with other uses on
 * another thread.
 */
#include "platform/physics/layers.hpp"

#include <array>

#include "platform/core/errors.hpp"

namespace Platform {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 5> kBuiltIn{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
}};

// The game's own layers. Content and code find them by name; Define may add or rename others.
constexpr std::array<std::pair<int, std::string_view>, 1> kProject{{
    {8, "Rat"},
}};

void FillDefaults(std::array<std::string, Layers::kCount>& names) {
    for (auto& n : names) n.clear();
    for (const auto& [slot, name] : kBuiltIn) names[static_cast<std::size_t>(slot)] = name;
    for (const auto& [slot, name] : kProject) names[static_cast<std::size_t>(slot)] = name;
}

// The array is allocated once and never deleted, so code that runs during static destruction can
// still read it.
std::array<std::string, Layers::kCount>& Names() {
    static auto* names = [] {
        auto* n = new std::array<std::string, Layers::kCount>;
        FillDefaults(*n);
        return n;
    }();
    return *names;
}

bool IsBuiltIn(int layer) {
    for (const auto& [slot, name] : kBuiltIn)
        if (slot == layer) return true;
    return false;
}

template <class Range>
int MaskOf(const Range& names) {
    int mask = 0;
    for (const auto& name : names) {
        const int layer = Layers::NameToLayer(name);
        // Shifting an unsigned 1 keeps slot 31 valid; "Water" and "Rat" together give 16 | 256 =
        // 272.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount)
        throw ArgumentOutOfRangeError("layer " + std::to_string(layer) + " is outside 0.." +
                                      std::to_string(kCount - 1));
    auto& names = Names();
    auto& slot = names[static_cast<std::size_t>(layer)];
    // Comes before the built-in check, so defining slot 5 as "UI" again is a no-op instead of an
    // error.
    if (slot == name) return;
    if (IsBuiltIn(layer))
        throw InvalidOperationError("layer " + std::to_string(layer) + " is the built-in layer '" + slot +
                                    "'");
    // An empty name yields -1 here, so several slots may be left unnamed.
    const int owner = NameToLayer(name);
    if (owner >= 0)
        throw InvalidOperationError("the layer name '" + std::string(name) + "' already names layer " +
                                    std::to_string(owner));
    slot.assign(name);
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    return MaskOf(names);
}

int Layers::GetMask(const std::vector<std::string>& names) {
    return MaskOf(names);
}

void Layers::Reset() {
    FillDefaults(Names());
}

}  // namespace Platform
