#pragma once
// The weapon model in the player's hands and the arms that hold it: their skinnable renderers by
// name, the muzzle, and the attachment models.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/renderer.hpp"
#include "shooting/weapons/skin_material_matcher.hpp"

class GunSkinData;
class ArmSkinData;

struct SkinRendererMatcher {
    std::string rendererName;
    Platform::Ref<Platform::Renderer> renderer;

    template <class V>
    void Reflect(V& v) {
        v("rendererName", rendererName);
        v("renderer", renderer);
    }
};

class Weapon : public Platform::Component {
  private:
    std::vector<SkinRendererMatcher> renderers;

  public:
    Platform::Ref<Platform::Transform> shootPoint;
    Platform::Ref<Platform::SceneObject> laserObject;
    Platform::Ref<Platform::SceneObject> suppessorObject;

    // Each named renderer wears the skin's whole material list; renderers it does not name keep
    // theirs. With no skin only the attachments (when asked) change.
    void SetSkin(const GunSkinData* targetData, bool setAttachments);
    // The laser and suppressor models follow whether those attachments are in use.
    void SetAttachments();

    const std::vector<SkinRendererMatcher>& Renderers() const { return renderers; }

    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("renderers", renderers);
        v("shootPoint", shootPoint);
        v("laserObject", laserObject);
        v("suppessorObject", suppessorObject);
    }
};

class ArmSkinChanger : public Platform::Component {
  private:
    std::vector<SkinRendererMatcher> renderers;

  public:
    // With no skin the arms keep their materials.
    void SetSkin(const ArmSkinData* targetData);

    const std::vector<SkinRendererMatcher>& Renderers() const { return renderers; }

    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("renderers", renderers);
    }
};

// Authoring problems of a weapon model: the muzzle, and a renderer behind every listed name.
std::vector<std::string> CheckWeaponModel(const Weapon& weapon);
