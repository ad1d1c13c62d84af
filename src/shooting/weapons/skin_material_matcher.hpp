#pragma once
// For one named renderer of a model, the complete list of materials a skin puts on it.
#include <string>

struct SkinMaterialMatcher {
    std::string rendererName;

    template <class V>
    void Reflect(V& v) {
        v("rendererName", rendererName);
    }
};
