#pragma once
// A full-screen colour overlay drawn after its camera has rendered; the material's colour, alpha
// included, is the overlay's. Authored animations change that colour to fade the screen.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/material.hpp"

class ScreenFadeControl : public Platform::Component {
  public:
    Platform::Ref<Platform::Material> fadeMaterial;

    void OnPostRender() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("fadeMaterial", fadeMaterial);
    }
};
