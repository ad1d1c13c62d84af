/*
 * Drives the hand hints from the player's touch and aim, and retires them when gameplay is left.
 * Awake either removes the object, when the preference key exists, or subscribes to two gameplay
 * events. Each fixed step then picks one hint through Show, and the exit event destroys the object
 * and stores the key. OnDestroy takes the subscriptions back.
 */
#include "targets/tutorial/tutorial.hpp"

#include <string>
#include "framework/states/states.hpp"

#include "platform/animation/animation_player.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/graphic.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/look/primary_touch.hpp"
#include "targets/saved_keys.hpp"

using Vantor::Core::States::GamePlayState;

namespace {

// Hints lie over the look pad: a hint that caught the pointer would swallow the very touch it asks for.
void PassPointerThrough(Platform::SceneObject& object) {
    // The cast finds every kind of Graphic, and the recursion below covers the whole subtree,
    // because a graphic on any child could catch the pointer too.
    for (const auto& c : object.components())
        if (auto* graphic = dynamic_cast<Platform::Graphic*>(c.get())) graphic->SetRaycastTarget(false);
    for (int i = 0; i < object.childCount(); ++i) PassPointerThrough(*object.child(i));
}

}  // namespace

void Tutorial::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("TapAndAimAnim", TapAndAimAnim);
    v("DragToAimAnim", DragToAimAnim);
    v("ReleaseToShotAnim", ReleaseToShotAnim);
    v("tutorialStateList", tutorialStateList);
}

void Tutorial::Awake() {
    // Only the key's presence counts, not its value, so a stored 0 would retire the hints as well.
    if (Platform::PreferenceStore::Current().HasKey(TargetsKeys::tutorial)) {
        Platform::Destroy(&gameObject());
        // Returning before the subscriptions keeps a retired tutorial from reacting to gameplay
        // while its destruction is pending.
        return;
    }
    _ratMask = Platform::Layers::GetMask({"Rat"});
    for (const auto& hint : tutorialStateList)
        if (hint) PassPointerThrough(*hint);
    GamePlayState* gameplay = GamePlayState::Instance();
    gameplay->Gameplay_OnFixedExecuted.Add<&Tutorial::TutorialStateChanger>(this);
    gameplay->Gameplay_OnExited.Add<&Tutorial::OnTutorialCompleted>(this);
    _subscribed = true;
}

void Tutorial::OnDestroy() {
    // An object retired in Awake never subscribed, so there is nothing to remove.
    if (!_subscribed) return;
    GamePlayState* gameplay = GamePlayState::Instance();
    gameplay->Gameplay_OnFixedExecuted.Remove<&Tutorial::TutorialStateChanger>(this);
    gameplay->Gameplay_OnExited.Remove<&Tutorial::OnTutorialCompleted>(this);
    _subscribed = false;
}

void Tutorial::TutorialStateChanger() {
    // Without a touch the aim does not matter, so the raycast is skipped.
    if (!PrimaryTouch::Held()) {
        Show(TapAndHold, TapAndAimAnim);
        return;
    }
    // Stays false when there is no camera, and the drag hint is then shown.
    bool onRat = false;
    if (CameraMove* camera = CameraMove::Instance().get()) {
        const Platform::Transform& eye = camera->transform();
        // Rats are trigger volumes: the ray must see triggers whatever the world's default.
        onRat = Platform::PhysicsWorld::Current().Raycast(eye.position(), eye.forward(),
                                                          Platform::Mathf::Infinity, _ratMask, pointInfo,
                                                          Platform::QueryTriggerInteraction::Collide);
    }
    // The mask lets the ray meet only the Rat layer, so other layers do not block it: a rat behind
    // a wall on another layer still brings up the release hint.
    if (onRat)
        Show(Release, ReleaseToShotAnim);
    else
        Show(Drag, DragToAimAnim);
}

void Tutorial::Show(int hint, const Platform::Ref<Platform::AnimationClip>& clip) {
    // A hint's number is its position in the list, so the list must follow the order of the Hint
    // enum. For Drag, 1, entry 1 is switched on and entries 0 and 2 off. An unset entry is skipped
    // but keeps its place.
    for (std::size_t i = 0; i < tutorialStateList.size(); ++i)
        if (tutorialStateList[i]) tutorialStateList[i]->SetActive(static_cast<int>(i) == hint);
    if (!clip) return;
    if (auto* player = GetComponent<Platform::AnimationPlayer>()) player->Play(*clip);
}

void Tutorial::OnTutorialCompleted() {
    Platform::Destroy(&gameObject());
    // Written on the first exit from gameplay, whatever its cause; the next Awake finds the key
    // and removes the hints.
    Platform::PreferenceStore::Current().SetInt(TargetsKeys::tutorial, 1);
}

std::vector<std::string> CheckTutorial(const Tutorial& tutorial) {
    std::vector<std::string> problems;
    const std::string name = "tutorial " + tutorial.gameObject().name();
    // A short list is reported apart from unset entries: two entries with the second unset give
    // both the count message and "hint 1 is not set".
    if (tutorial.tutorialStateList.size() < 3)
        problems.push_back(name + " has " + std::to_string(tutorial.tutorialStateList.size()) +
                           " hints, not tap, drag and release");
    for (std::size_t i = 0; i < tutorial.tutorialStateList.size(); ++i)
        if (!tutorial.tutorialStateList[i])
            problems.push_back(name + ": hint " + std::to_string(i) + " is not set");
    if (!tutorial.TapAndAimAnim || !tutorial.DragToAimAnim || !tutorial.ReleaseToShotAnim)
        problems.push_back(name + " lacks a hand clip");
    if (!tutorial.GetComponent<Platform::AnimationPlayer>())
        problems.push_back(name + " has no AnimationPlayer");
    return problems;
}
