#pragma once
// The game booted with a canvas holding the screen controller and its panels, over levels whose
// templates start themselves and carry a camera rig.
#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/level_fixture.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/settings/ui_brain.hpp"
#include "framework/settings/ui_settings.hpp"
#include "framework/ui/ui_template.hpp"
#include "game_types.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/weapons/attachment_data.hpp"

namespace FrameworkTest {

class ScreensFixture : public LevelFixture {
  protected:
    using UITemplate = Vantor::Core::UI::UITemplate;
    using UIBrain = Vantor::Core::UI::UIBrain;

    Vantor::Core::UISettings uiSettings;
    AttachmentData laser;
    UITemplate* screens = nullptr;
    UIBrain* ui = nullptr;
    Platform::SceneObject* canvas = nullptr;
    std::vector<std::string> panelNames{"MainMenu", "Gameplay", "Pause", "Fail", "Success"};

    ScreensFixture() {
        ratshot::RegisterGameTypes();
        resources["UI Settings"] = &uiSettings;
        laser.attachmentName = "lazer";
    }

    // A level whose template holds a camera rig besides the starter.
    LevelData* AddRigLevel(const std::string& name, LevelType type = LevelType::Normal) {
        LevelData* data = AddLevel(name, type);
        Platform::SceneObject::Create("Rig", templates.back().get())->AddComponent<CameraMove>();
        return data;
    }

    // Boots the managers, then creates the canvas before the first frame, as one scene would.
    void Boot() {
        CreateManagers(true);
        WeaponsBrain::Instance()->attachments.emplace_back(&laser);
        auto tree = Platform::SceneObject::CreateTemplate("Canvas");
        auto* brain = tree->AddComponent<UIBrain>();
        tree->AddComponent<AdsBrain>();
        auto* t = tree->AddComponent<UITemplate>();
        auto panel = [&](const std::string& name) {
            auto* o = Platform::SceneObject::Create(name, tree.get());
            o->SetActive(false);
            return o;
        };
        t->mainMenuParent = panel("MainMenu");
        t->gameplayParent = panel("Gameplay");
        t->pauseParent = panel("Pause");
        t->failParent = panel("Fail");
        t->successParent = panel("Success");
        t->unlimitedAmmoOfferParent = panel("UnlimitedAmmoOffer");
        for (Platform::SceneObject* under : {tree.get(), t->gameplayParent.get()}) {
            auto* o = Platform::SceneObject::Create("Title", under);
            t->levelTexts.emplace_back(o->AddComponent<Platform::Text>());
        }
        brain->gameplayStoreButton = panel("StoreButton");
        brain->laserPoint = &panel("LaserPoint")->transform();
        brain->currentTemplate = t;
        for (auto type :
             {Vantor::Core::UI::Enum_Tutorials::TapToPlay, Vantor::Core::UI::Enum_Tutorials::Swerve})
            t->tutorialReferences.push_back(
                {type, panel(std::string("Tutorial ") +
                             (type == Vantor::Core::UI::Enum_Tutorials::Swerve ? "Swerve" : "Tap"))});
        Prepare(*tree, *t);
        canvas = Platform::Instantiate(*tree);
        screens = canvas->GetComponent<UITemplate>();
        ui = canvas->GetComponent<UIBrain>();
    }

    // Lets a test add to the canvas before it is created.
    virtual void Prepare(Platform::SceneObject& tree, UITemplate& t) {
        (void)tree;
        (void)t;
    }

    Platform::SceneObject* Child(const std::string& path) const { return canvas->FindChild(path); }

    // The top-level panels shown now.
    std::vector<std::string> ShownPanels() const {
        std::vector<std::string> shown;
        for (const auto& name : panelNames)
            if (Platform::SceneObject* o = Child(name); o && o->activeSelf()) shown.push_back(name);
        return shown;
    }

    // The screens' own log lines of a level.
    std::vector<std::string> Messages(Platform::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.level == level && e.message.starts_with("[UITemplate]")) out.push_back(e.message);
        return out;
    }

    Vantor::Core::States::State* CurrentState() const { return gameBrain->CurrentState(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Completes the advertisements asked for so far.
    void DeliverAds() {
        services.ads.Tick();
        Frame();
    }
};

}  // namespace FrameworkTest
