#pragma once
// Points the scene references that a component's reflected fields hold (inside lists and records
// too) at the objects a lookup answers for them: a copy's references to its original's objects
// become references to the copy's own. A reference the lookup answers null for, a null one and one
// to an asset stay as they are.
#include <utility>

#include "platform/core/reflect.hpp"

namespace Platform {

// `Lookup` is called as `Object* lookup(Object& target)`.
template <class Lookup>
class ReferenceRemap final : public FieldVisitor {
  public:
    explicit ReferenceRemap(Lookup lookup) : lookup_(std::move(lookup)) {}

    void Visit(const char*, void* field, const FieldType& type) override { Remap(field, type); }

  private:
    void Remap(void* field, const FieldType& type) {
        switch (type.kind) {
            case FieldKind::Reference: {
                if (type.referenceToAsset) return;
                Object* target = type.getRef(field);
                if (!target) return;
                if (Object* replacement = lookup_(*target)) type.setRef(field, replacement);
                return;
            }
            case FieldKind::List: {
                const std::size_t n = type.size(field);
                for (std::size_t i = 0; i < n; ++i) Remap(type.at(field, i), *type.element);
                return;
            }
            case FieldKind::Record:
                type.reflect(field, *this);
                return;
            default:
                return;
        }
    }

    Lookup lookup_;
};

}  // namespace Platform
