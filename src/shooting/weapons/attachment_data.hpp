#pragma once
// One attachment, shared by all weapons. The game gives meaning to "lazer", "suppressor" and
// "extrabullet".
#include <string>
#include <string_view>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

class AttachmentData : public Platform::Asset {
  public:
    std::string attachmentName;

    // attachmentName + "_isBuyed"
    std::string buyedKey() const;
    // Owned only when the stored value is exactly 1.
    bool IsBuyed() const;
    // Switched on: the value under attachmentName + "_isUsing" is 1.
    bool IsUsing() const;
    void SetIsUsing(bool value);

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("attachmentName", attachmentName);
    }
};
