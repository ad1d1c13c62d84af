#pragma once
// For one named renderer of a model, the complete list of materials a skin puts on it.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/render/material.hpp"

struct SkinMaterialMatcher {
    std::string rendererName;
    std::vector<Platform::Ref<Platform::Material>> materials;

    template <class V>
    void Reflect(V& v) {
        v("rendererName", rendererName);
        v("materials", materials);
    }
};
