/*
 * Runs a toggle that hides the level's volume object while it is on, together with a one-time
 * finger hint for it. On each level set-up OnLevelChanged looks up the volume, applies the
 * toggle's value to it, then decides from saved keys whether the toggle is enabled and whether the
 * hint starts. One key unlocks the toggle, the other marks the hint as done. A change of the
 * toggle reaches UserToggle through the authored binding, and NVTutorialCompleted through a
 * listener added in code.
 */
#include "shooting/nightvision/nightvision.hpp"

#include <string>

#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/analytics.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_action.hpp"
#include "shooting/analytics_events.hpp"
#include "shooting/saved_keys.hpp"

using Vantor::Core::PrefsBrain;
using Vantor::Core::Level::LevelBrain;

namespace {

Platform::PreferenceStore& Prefs() {
    return Platform::PreferenceStore::Current();
}

}  // namespace

Platform::SceneObject* FindGlobalVolume(Platform::SceneObject& level) {
    // The search is depth-first and includes the starting object, so with several matches the
    // first in child order wins.
    if (level.name() == Nightvision::kVolumeName) return &level;
    for (int i = 0; i < level.childCount(); ++i)
        if (Platform::SceneObject* found = FindGlobalVolume(*level.child(i))) return found;
    return nullptr;
}

void NightVisionTutorial::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("tutorialFinger", tutorialFinger);
}

void NightVisionTutorial::Awake() {
    // The key's presence alone counts, not its value: once the hint was completed in an earlier
    // run, the finger is removed as the scene loads.
    if (Prefs().HasKey(ShootingKeys::nightVisionTutorial) && tutorialFinger)
        Platform::Destroy(tutorialFinger.get());
}

void NightVisionTutorial::NVTutorial(Platform::Toggle* targetToggle) {
    // Every level set-up starts the hint again: one listener, not one per level.
    if (toggle) toggle->onValueChanged.Remove<&NightVisionTutorial::NVTutorialCompleted>(this);
    toggle = targetToggle;
    if (toggle) toggle->onValueChanged.Add<&NightVisionTutorial::NVTutorialCompleted>(this);
    if (!tutorialFinger) return;
    tutorialFinger->SetActive(true);
    if (auto* player = tutorialFinger->GetComponent<Platform::SingleClipPlayer>()) player->Play();
}

void NightVisionTutorial::NVTutorialCompleted(bool isTutorial) {
    (void)isTutorial;
    // Dropping the listener makes this a one-time reaction. The key saved below then keeps
    // OnLevelChanged from starting the hint on later levels.
    if (toggle) toggle->onValueChanged.Remove<&NightVisionTutorial::NVTutorialCompleted>(this);
    if (tutorialFinger) Platform::Destroy(tutorialFinger.get());
    Prefs().SetInt(ShootingKeys::nightVisionTutorial, 1);
}

void Nightvision::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("globalVolume", globalVolume);
    v("backGround", backGround);
    v("NVTutorial", NVTutorial);
}

// Not at creation: the level manager may sit in a part of the scene that is not active yet.
void Nightvision::Start() {
    if (auto level = LevelBrain::Instance()) {
        level->OnLevelInitialized.Add<&Nightvision::OnLevelChanged>(this);
        _subscribed = true;
    }
    // The level may have been initialized before the subscription above existed, so the handler
    // also runs once directly.
    OnLevelChanged();
}

void Nightvision::OnDestroy() {
    if (!_subscribed) return;
    // The level manager may already be gone at teardown, so it is looked up again and tested
    // before the listener is removed.
    if (auto level = LevelBrain::Instance())
        level->OnLevelInitialized.Remove<&Nightvision::OnLevelChanged>(this);
    _subscribed = false;
}

void Nightvision::OnLevelChanged() {
    auto* toggle = GetComponent<Platform::Toggle>();
    // The volume belongs to the level: the new level's volume takes the switch's current value.
    if (auto level = LevelBrain::Instance(); level && level->currentLevelObject) {
        if (Platform::SceneObject* volume = FindGlobalVolume(*level->currentLevelObject))
            globalVolume = volume;
    }
    // The value is inverted, as in UserToggle: a toggle left on keeps the new level's volume
    // hidden without the player touching it again.
    if (globalVolume && toggle) globalVolume->SetActive(!toggle->isOn());

    // This has to come before the test below. At level 2 the key is written and found in the same
    // call, so the toggle is enabled at once; at level 1 it stays disabled unless the key was
    // saved earlier.
    if (PrefsBrain::LevelNumber() > 1) Prefs().SetInt(ShootingKeys::nightVision, 1);
    if (!Prefs().HasKey(ShootingKeys::nightVision)) {
        ChangedToggleObject(false);
        return;
    }
    ChangedToggleObject(true);
    if (Prefs().HasKey(ShootingKeys::nightVisionTutorial)) return;
    if (NVTutorial) NVTutorial->NVTutorial(toggle);
}

void Nightvision::ChangedToggleObject(bool active) {
    if (auto* toggle = GetComponent<Platform::Toggle>()) toggle->SetEnabled(active);
    if (backGround) backGround->SetActive(active);
}

void Nightvision::UserToggle(bool toggle) {
    if (globalVolume) globalVolume->SetActive(!toggle);
    Platform::Analytics::Current().DesignEvent(ShootingEvents::NightVision(toggle, PrefsBrain::LevelNumber()),
                                               0.0f);
}

void Nightvision::SetEnabledNigthVision() {
    Prefs().SetInt(ShootingKeys::nightVision, 1);
}

std::vector<std::string> CheckNightvision(const Nightvision& nightvision) {
    std::vector<std::string> problems;
    const std::string name = "night vision " + nightvision.gameObject().name();
    const auto* toggle = nightvision.GetComponent<Platform::Toggle>();
    // Without a Toggle there is no call list to inspect, so this is the only problem reported.
    if (!toggle) return {name + " has no Toggle"};
    bool bound = false;
    // One authored call must both name UserToggle and pass on the event's own value. A call with a
    // fixed argument does not count, since it would set the same volume state whichever way the
    // toggle went.
    for (const auto& call : toggle->onValueChanged.calls)
        bound = bound || (call.method == "UserToggle" && call.argument == Platform::CallArgument::Dynamic);
    if (!bound) problems.push_back(name + ": the toggle does not call UserToggle with its value");
    if (!nightvision.backGround) problems.push_back(name + " has no background");
    return problems;
}

void RegisterNightvisionActions() {
    // These strings are the names that authored calls refer to, and CheckNightvision compares
    // against the same "UserToggle", so a rename has to cover the content and the check as well.
    Platform::UiActions::Register<&Nightvision::UserToggle>("UserToggle");
    Platform::UiActions::Register<&Nightvision::SetEnabledNigthVision>("SetEnabledNigthVision");
}
