#pragma once
// User-interface choices: the screen layout and the tutorial overlay to show.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Core::UI {

enum class Enum_Tutorials { TapToPlay, Swerve, TapAndHold, SlingAndRelease };
enum class Enum_UITemplates { Default };

// A screen layout template; kept for authoring, not used at run time.
struct UITemplates {
    Enum_UITemplates UITemplate = Enum_UITemplates::Default;
    Platform::Ref<Platform::SceneObject> prefab;

    template <class V>
    void Reflect(V& v) {
        v("UITemplate", UITemplate);
        v("prefab", prefab);
    }
};

// Which scene object shows which tutorial overlay.
struct TutorialReference {
    Enum_Tutorials tutorialType = Enum_Tutorials::TapToPlay;
    Platform::Ref<Platform::SceneObject> tutorialObject;

    template <class V>
    void Reflect(V& v) {
        v("tutorialType", tutorialType);
        v("tutorialObject", tutorialObject);
    }
};

}  // namespace Vantor::Core::UI

template <>
struct Platform::EnumNames<Vantor::Core::UI::Enum_Tutorials> {
    static constexpr const char* typeName = "Enum_Tutorials";
    static constexpr std::array names =
        std::to_array<std::string_view>({"TapToPlay", "Swerve", "TapAndHold", "SlingAndRelease"});
};
template <>
struct Platform::EnumNames<Vantor::Core::UI::Enum_UITemplates> {
    static constexpr const char* typeName = "Enum_UITemplates";
    static constexpr std::array names = std::to_array<std::string_view>({"Default"});
};

namespace Vantor::Core {

class UISettings : public Platform::Asset {
  public:
    UI::Enum_UITemplates UITemplate = UI::Enum_UITemplates::Default;
    UI::Enum_Tutorials TutorialType = UI::Enum_Tutorials::TapToPlay;
    std::vector<UI::UITemplates> templatePrefabs;

    // An authoring hook; nothing happens at run time.
    void OnChangedUITemplate() {}

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("UITemplate", UITemplate);
        v("TutorialType", TutorialType);
        v("templatePrefabs", templatePrefabs);
    }
};

}  // namespace Vantor::Core
