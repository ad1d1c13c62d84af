/*
 * Keeps the materials a renderer is drawn with and can swap an entry for a private copy. The list
 * only refers to materials, while instances_ owns the copies. Replacing entries therefore never
 * destroys a copy, and Reflect visits the list but not instances_.
 */
#include "platform/render/renderer.hpp"

#include "platform/core/errors.hpp"

namespace Platform {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("materials", materials_);
    v("shape", shape);
}

void Renderer::SetMaterials(std::vector<Ref<Material>> materials) {
    materials_ = std::move(materials);
}

Material* Renderer::material() const {
    return materials_.empty() ? nullptr : materials_.front().get();
}

void Renderer::SetMaterial(Material* material) {
    if (materials_.empty())
        materials_.emplace_back(material);
    else
        materials_.front() = material;
}

Material* Renderer::InstantiateMaterial(int index) {
    if (index < 0 || index >= materialCount())
        throw IndexOutOfRangeError("material index " + std::to_string(index) + " is outside the " +
                                   std::to_string(materialCount()) + " materials of '" + name() + "'");
    const Material* source = materials_[static_cast<std::size_t>(index)].get();
    if (!source) return nullptr;
    // Each call adds another copy: a second call for index 0 clones the first copy, which stays
    // alive in instances_, so pointers to it remain valid.
    instances_.push_back(source->Clone());
    Material* copy = instances_.back().get();
    materials_[static_cast<std::size_t>(index)] = copy;
    return copy;
}

void SkinnedMeshRenderer::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v("bones", bones);
    v("rootBone", rootBone);
    v("sharedMesh", sharedMesh);
}

}  // namespace Platform
