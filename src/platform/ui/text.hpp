#pragma once
// A label. Rich-text tags (<sprite name="...">, <color=...>) are kept in the text as written; the
// renderer interprets them.
#include <string>
#include <string_view>

#include "platform/ui/graphic.hpp"

namespace Platform {

class Text final : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view t) { text_.assign(t); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    bool richText() const { return richText_; }
    void SetRichText(bool on) { richText_ = on; }

    void Reflect(FieldVisitor& v) override;

  private:
    std::string text_;
    float fontSize_ = 36.0f;
    bool richText_ = true;
};

}  // namespace Platform
