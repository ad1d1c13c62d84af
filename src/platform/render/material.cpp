/*
 * Copies materials field by field through reflection and hands a material to the immediate drawing
 * state.
 */
#include "platform/render/material.hpp"

#include <vector>

#include "platform/render/immediate_draw.hpp"

namespace Platform {

namespace {

struct Fields final : FieldVisitor {
    std::vector<std::pair<void*, const FieldType*>> items;
    void Visit(const char*, void* field, const FieldType& type) override { items.emplace_back(field, &type); }
};

}  // namespace

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(name());
    Fields from, to;
    const_cast<Material*>(this)->Reflect(from);  // Reflect only hands out the fields
    copy->Reflect(to);
    // Both lists come from the same Reflect, so equal indexes mean the same field, and a field
    // added there is cloned too.
    for (std::size_t i = 0; i < from.items.size(); ++i)
        to.items[i].second->copy(to.items[i].first, from.items[i].first);
    return copy;
}

bool Material::SetPass(int pass) const {
    // A refused pass leaves the current drawing material unchanged.
    if (pass != 0) return false;
    ImmediateDraw::SetMaterial(this);
    return true;
}

}  // namespace Platform
