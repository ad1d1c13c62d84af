#pragma once
// Renderers: what an object is drawn with. The material list is what skins swap; a skinned mesh
// also lists its bones, which a ragdoll copy reads to take over a pose.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/material.hpp"

namespace Platform {

class Renderer : public Component {
  public:
    // The primitive it is drawn as (render_shape.hpp); empty: its object's collider, if any.
    std::string shape;

    ~Renderer() override;

    const std::vector<Ref<Material>>& materials() const { return materials_; }
    // Replaces the whole list.
    void SetMaterials(std::vector<Ref<Material>> materials);
    int materialCount() const { return static_cast<int>(materials_.size()); }
    // The first material; null when the list is empty or its first entry is none.
    Material* material() const;
    // Replaces the first entry (adds one to an empty list).
    void SetMaterial(Material* material);
    // Puts a copy of entry `index`, owned by this renderer, in that entry's place and returns it;
    // null when the entry is none. The copy lives as long as the renderer.
    Material* InstantiateMaterial(int index = 0);

    void Reflect(FieldVisitor& v) override;

  protected:
    Renderer();

  private:
    std::vector<Ref<Material>> materials_;
    std::vector<std::unique_ptr<Material>> instances_;
};

class MeshRenderer final : public Renderer {};

class SkinnedMeshRenderer final : public Renderer {
  public:
    std::vector<Ref<Transform>> bones;  // in the mesh's bone order
    Ref<Transform> rootBone;
    std::string sharedMesh;  // mesh name

    void Reflect(FieldVisitor& v) override;
};

}  // namespace Platform
