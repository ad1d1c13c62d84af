/*
 * Builds a playable aiming scene for tests and hands back plain pointers into the running level. A
 * test calls BuildInterface for the persistent widgets and BuildLevel to fill a level template,
 * then Boot, and Find collects the parts once the level object exists. The interface must be there
 * before the level awakes, because RigWiring then fetches the crosshair and initialises the
 * camera, shooter and hands. The starter gun's bullet template carries StandInBullet, which
 * reports each shot through g_shots into the fixture's vector and settles the hit at once. Game
 * time moves in steps of kFrame.
 */
#pragma once
// A booted game whose level carries the whole aim rig: camera parent, body with the look
// control, head with the camera, the aim camera and the field-of-view driver, the weapon holder
// and its pose points, hands, the shooting controller, and a scenario of rat groups standing in a
// column straight ahead of each stand point. The persistent scene holds the look pad over the
// whole screen, the crosshair, the magazine display and the event system. Stand-in bullets kill
// the rat they were aimed at through the scenario's count, as a bullet's hit will.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/input/input_wrapper.hpp"
#include "framework/level_fixture.hpp"
#include "framework/settings/global_settings.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/outline.hpp"
#include "platform/services/haptics.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/aim/fov_controller.hpp"
#include "shooting/aim/gun_controller.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/bullet_mover.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/firing/my_haptic_controller.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/look/fp_input.hpp"
#include "shooting/look/fp_lookpad.hpp"
#include "targets/rats/rat_animation.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace RigTest {

using ZP = CameraMove::ZoomProgress;
// BuildLevel puts the rats' body volumes on this layer and names the same layer in the shooter's
// mask. The two must agree, or the shooter's rays would pass the rats by.
inline const int kRatLayer = Platform::Layers::NameToLayer("Rat");
// One step of game time at 60 frames a second, about 16.7 ms.
inline constexpr double kFrame = 1.0 / 60.0;

// Does what the weapon spawner does when a level's content is created.
class RigWiring : public Platform::Component {
  public:
    // BuildLevel sets these three on the template. Awake skips a reference that is empty, so a
    // level with only some of the parts can still start.
    Platform::Ref<CameraMove> camera;
    Platform::Ref<ShootController> shooter;
    Platform::Ref<HandAnimation> hands;
    void Awake() override {
        if (camera) {
            // The crosshair lives in the persistent scene, outside the level, so the template
            // cannot hold a reference to it. It is fetched here and is in place before Initialize
            // runs.
            camera->crosshair = CrosshairReticle::Instance();
            camera->Initialize();
        }
        if (shooter) shooter->Initialie();
        if (hands) hands->Initialize();
    }
    // Shows the references to a visitor by name. A field added to this class but not listed here
    // stays unseen by code that walks the fields this way.
    void Reflect(Platform::FieldVisitor& v) override {
        v("camera", camera);
        v("shooter", shooter);
        v("hands", hands);
    }
};

// The arguments of one InitBullet call. They are stored before the bullet acts on them, so a shot
// that hits nothing is recorded as well.
struct ShotRecord {
    Platform::Vector3 start, target;
    bool isMouse = false;
};
// Points at the current fixture's shots vector. Bullets come from a template and have no link to
// the fixture, so they report through this global. While it is null, bullets still act but record
// nothing. The fixture's constructor sets it and its destructor clears it.
inline std::vector<ShotRecord>* g_shots = nullptr;

// A bullet that lands at once: a rat it was aimed at dies, counted off its group.
class StandInBullet : public Platform::Component, public IBulletMover {
  public:
    void InitBullet(Platform::Vector3 start, Platform::Vector3 target, const Platform::RaycastHit& hit,
                    bool isMouse) override {
        if (g_shots) g_shots->push_back({start, target, isMouse});
        // A kill needs both the flag and a hit transform, which is null when the ray met nothing.
        // The trigger is looked up on the hit object itself, not on its parents. A rat already
        // marked dead is skipped, so two bullets at one rat lower the count once.
        if (isMouse && hit.transform) {
            if (auto* rat = hit.transform->GetComponent<RatKillTrigger>(); rat && !rat->isDead) {
                // Both dead flags are set and the rat's root is switched off before DeadMouse is
                // called, so whatever that call sets going already finds the rat dead.
                rat->isDead = true;
                Platform::SceneObject& root = rat->ratParent->gameObject();
                if (auto* anim = root.GetComponent<RatAnimation>()) anim->isDead = true;
                root.SetActive(false);
                CameraMove::Instance()->DeadMouse();
            }
        }
        // Reached on a hit and on a miss alike, so spent bullets do not pile up in the level.
        Platform::Destroy(&gameObject());
    }
};

// Sets one int through an object's Reflect, without naming the member in code. A name that matches
// no int field changes nothing and gives no sign of it.
class IntFieldWriter : public Platform::FieldVisitor {
  public:
    IntFieldWriter(const char* name, int value) : name_(name), value_(value) {}
    void Visit(const char* name, void* field, const Platform::FieldType& type) override {
        // The kind is checked first, so the cast is made only on a real int. The names are
        // compared as text, because equal names may sit at different addresses.
        if (type.kind == Platform::FieldKind::Int && std::strcmp(name, name_) == 0)
            *static_cast<int*>(field) = value_;
    }

  private:
    // Borrowed, not copied: the string must outlive the writer. The literal passed by SetMagazine
    // does.
    const char* name_;
    int value_;
};

// Non-owning pointers into the live level. They are good only as long as that level is, so call
// Find again after a level change.
struct Rig {
    Platform::SceneObject* level = nullptr;
    CameraMove* camera = nullptr;
    FovController* fov = nullptr;
    Platform::Camera* lens = nullptr;
    GunController* gun = nullptr;
    FP_CameraLook* look = nullptr;
    ShootController* shooter = nullptr;
    HandAnimation* hands = nullptr;
    LevelScenario* scenario = nullptr;
    // Indexed as rats[group][rat], in the order of the scenario's target list and of each group's
    // mouse list.
    std::vector<std::vector<Platform::SceneObject*>> rats;
};

class RigFixture : public FrameworkTest::LevelFixture {
  protected:
    // Bound while the fixture is being constructed, so the base class must already have created
    // systems.
    Platform::InputSystem& input = systems->input;
    Platform::Haptics& haptics = services.haptics;
    Platform::ScriptedInput script{Platform::ScriptedInput::Device::Touch};
    Vantor::Core::GlobalSettings globalSettings;
    Platform::AnimationClip reloadClip, shootClip, idleClip, walkClip;
    // Owned here, while starterGun.bullet only points at it.
    std::unique_ptr<Platform::SceneObject> bulletTemplate = Platform::SceneObject::CreateTemplate("Bullet");
    std::vector<ShotRecord> shots;

    // Filled by BuildInterface and null until then. The scene owns the objects.
    Platform::SceneObject* lookPadObject = nullptr;
    FP_Lookpad* lookPad = nullptr;
    CrosshairReticle* crosshair = nullptr;
    BulletUI* magazine = nullptr;
    Vantor::Core::UI::UIBrain* uiBrain = nullptr;

    RigFixture() {
        // The resolution outlasts the fixture, so the destructor resets it. A fixed 800 by 600
        // makes a scripted touch position mean the same spot in each run.
        Platform::Screen::SetResolution(800, 600);
        // This is a singleton too, so touch state left by an earlier test would otherwise carry
        // over.
        InputWrapper::SimulateTouchWithMouse::Instance().Reset();
        resources["Global Settings"] = &globalSettings;
        g_shots = &shots;
        // At kFrame steps the shoot clip spans 18 frames and each of the others 60.
        reloadClip.length = 1.0f;
        shootClip.length = 0.3f;
        idleClip.length = 1.0f;
        walkClip.length = 1.0f;
        starterGun.bullet = bulletTemplate.get();
        bulletTemplate->AddComponent<StandInBullet>();
        starterGun.gunReloadAnim.clip = &reloadClip;
        SetMagazine(6);
        input.SetSource(&script);
    }
    ~RigFixture() override {
        // The scenes must go first. Their objects point at the clips, settings and bullet
        // template, which are members and are destroyed only after this body ends.
        engine.DestroyAllScenes();
        g_shots = nullptr;
        Platform::Screen::Reset();
    }

    // The constructor sets 6, the same number as the default icon count of BuildInterface. A test
    // that changes one has to change the other too if the display is to match the gun.
    void SetMagazine(int size) {
        IntFieldWriter w("magazineSize", size);
        starterGun.Reflect(w);
    }

    // The look pad over the whole screen, the crosshair with its five images and a magazine
    // display of `icons` icons, in the persistent scene.
    void BuildInterface(int icons = 6) {
        using namespace Platform;
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        SceneObject* canvas = SceneObject::Create("Canvas");
        RequireRectTransform(*canvas);
        canvas->AddComponent<Canvas>();
        lookPadObject = SceneObject::Create("LookPad", canvas);
        auto& padRect = RequireRectTransform(*lookPadObject);
        // Anchors at the two corners with a zero size delta stretch the pad over its whole parent.
        padRect.SetAnchorMin({0, 0});
        padRect.SetAnchorMax({1, 1});
        padRect.SetSizeDelta({0, 0});
        lookPadObject->AddComponent<Image>();
        lookPad = lookPadObject->AddComponent<FP_Lookpad>();

        SceneObject* cross = SceneObject::Create("Crosshair", canvas);
        RequireRectTransform(*cross);
        // The order counts: the widget sizes its images by position, two upright lines first, then
        // two level ones, then the centre point.
        for (const char* n : {"Top", "Bottom", "Left", "Right", "Center"}) {
            SceneObject* part = SceneObject::Create(n, cross);
            RequireRectTransform(*part);
            // The crosshair lies over the look pad. As a raycast target, each part would take
            // touches meant for the pad.
            part->AddComponent<Image>()->SetRaycastTarget(false);
        }
        // Added once the five parts exist, so it finds them all whenever it gathers its images.
        crosshair = cross->AddComponent<CrosshairReticle>();

        SceneObject* display = SceneObject::Create("Magazine", canvas);
        SceneObject* row = SceneObject::Create("Row", display);
        magazine = display->AddComponent<BulletUI>();
        magazine->parent = row;
        for (int i = 0; i < icons; ++i) {
            SceneObject* icon = SceneObject::Create("Icon " + std::to_string(i), row);
            RequireRectTransform(*icon);
            auto* image = icon->AddComponent<Image>();
            image->SetRaycastTarget(false);
            // This list and startPositions are filled together, so one index means the same icon
            // in both. Icon 3 starts at x 60.
            magazine->bullets.emplace_back(image);
            magazine->startPositions.push_back({20.0f * static_cast<float>(i), 0, 0});
        }
        SceneObject* laser = SceneObject::Create("LaserPoint");
        uiBrain = SceneObject::Create("UIBrain")->AddComponent<Vantor::Core::UI::UIBrain>();
        uiBrain->bulletController = magazine;
        uiBrain->laserPoint = &laser->transform();
        uiBrain->gameplayStoreButton = SceneObject::Create("StoreButton", canvas);
    }

    // A level whose scenario has groups of the given sizes, each at its own stand point with a
    // travel of `duration` seconds.
    void BuildLevel(const std::vector<int>& groups, float duration = 0.5f,
                    LevelType type = LevelType::Normal) {
        using namespace Platform;
        AddLevel("Rig Level", type);
        // The entry AddLevel has just added. All that follows is parented below it, so calling
        // BuildLevel again builds a separate level.
        SceneObject* root = templates.back().get();
        auto* wiring = root->AddComponent<RigWiring>();

        SceneObject* parent = SceneObject::Create("CameraParent", root);
        // Eight units behind the first stand point and at its height of 1.6, so the first travel
        // runs straight along z.
        parent->transform().SetLocalPosition({0, 1.6f, -8});
        SceneObject* body = SceneObject::Create("Body", parent);
        SceneObject* head = SceneObject::Create("Head", body);
        head->AddComponent<Platform::Camera>();
        auto* camera = head->AddComponent<CameraMove>();
        auto* fov = head->AddComponent<FovController>();
        SceneObject* holder = SceneObject::Create("WeaponHolder", head);
        SceneObject* points = SceneObject::Create("Points", head);
        const GunPositionState states[] = {GunPositionState::WaitStart, GunPositionState::Hold,
                                           GunPositionState::Aim, GunPositionState::Reload};
        // Runs parallel to states: entry i of both describes one pose point. A new pose needs an
        // entry in each and a higher bound in the loop below.
        const Vector3 places[] = {
            {0.2f, -0.4f, 0.2f}, {0.15f, -0.2f, 0.3f}, {0, -0.06f, 0.22f}, {0.1f, -0.3f, 0.2f}};
        for (std::size_t i = 0; i < 4; ++i) {
            SceneObject* p = SceneObject::Create(EnumNames<GunPositionState>::names[i], points);
            p->transform().SetLocalPosition(places[i]);
            camera->gunPositions.push_back({states[i], &p->transform()});
        }
        auto* gun = holder->AddComponent<GunController>();
        // A child of the holder, so the point that shots leave from moves along with the gun.
        SceneObject* muzzle = SceneObject::Create("ShootPoint", holder);
        auto* look = body->AddComponent<FP_CameraLook>();
        look->PlayerHead = &head->transform();
        body->AddComponent<FP_Input>();

        SceneObject* handsObject = SceneObject::Create("Hands", head);
        handsObject->AddComponent<AnimationPlayer>();
        auto* hands = handsObject->AddComponent<HandAnimation>();
        hands->reloadClip.clip = &reloadClip;
        hands->shootClip.clip = &shootClip;
        hands->idleClip.clip = &idleClip;
        hands->walkClip.clip = &walkClip;

        auto* shooter = SceneObject::Create("Shooter", root)->AddComponent<ShootController>();
        shooter->shootPoint = &muzzle->transform();
        shooter->handAnimation = hands;
        // Default is in the mask as well, so a ray can end on scenery instead of a rat.
        shooter->layerMask = Layers::GetMask({"Default", "Rat"});

        camera->FovController = fov;
        camera->GunController = gun;
        camera->handAnimation = hands;
        camera->fpCameraLook = look;

        auto* scenario = SceneObject::Create("Scenario", root)->AddComponent<LevelScenario>();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Stand points lie 20 apart and rat r of group g stands at z 20g + 6 + 2r, so the
            // second rat of group 1 is at 28. Seven rats fit in front of the next stand point; an
            // eighth would stand right on it.
            const float z = 20.0f * static_cast<float>(g);
            SceneObject* stand = SceneObject::Create("Stand " + std::to_string(g), root);
            stand->transform().SetLocalPosition({0, 1.6f, z});
            Targets group;
            group.target = &stand->transform();
            group.duration = duration;
            group.mouseCount = 99;  // overwritten when the scenario is created
            for (int r = 0; r < groups[g]; ++r) {
                SceneObject* rat =
                    SceneObject::Create("Rat " + std::to_string(g) + "." + std::to_string(r), root);
                // The rats share x and height with the stand point, so a ray straight ahead meets
                // rat 0 first and reaches the next one only after rat 0 has been switched off.
                rat->transform().SetLocalPosition({0, 1.6f, z + 6.0f + 2.0f * static_cast<float>(r)});
                rat->AddComponent<Outline>();
                rat->AddComponent<RatAnimation>();
                SceneObject* bodyVolume = SceneObject::Create("Body", rat);
                bodyVolume->SetLayer(kRatLayer);
                bodyVolume->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 0.5f});
                // Sits beside the collider because a ray reports that object. ratParent leads from
                // there back to the root, which holds the RatAnimation.
                bodyVolume->AddComponent<RatKillTrigger>()->ratParent = &rat->transform();
                group.mouseList.emplace_back(rat);
            }
            scenario->targetsList.push_back(group);
        }
        wiring->camera = camera;
        wiring->shooter = shooter;
        wiring->hands = hands;
    }

    // Boots the game; the level starts at the end of the first frame.
    Rig Boot() {
        CreateManagers(true);
        managers->AddComponent<MyHapticController>();
        return Find();
    }

    Rig Find() const {
        Rig rig;
        rig.level = LevelObject();
        // With no level up yet, the caller gets a rig of null pointers. Run a frame after Boot and
        // call Find again.
        if (!rig.level) return rig;
        rig.camera = rig.level->GetComponentInChildren<CameraMove>();
        rig.fov = rig.level->GetComponentInChildren<FovController>();
        rig.lens = rig.level->GetComponentInChildren<Platform::Camera>();
        rig.gun = rig.level->GetComponentInChildren<GunController>();
        rig.look = rig.level->GetComponentInChildren<FP_CameraLook>();
        rig.shooter = rig.level->GetComponentInChildren<ShootController>();
        rig.hands = rig.level->GetComponentInChildren<HandAnimation>();
        rig.scenario = rig.level->GetComponentInChildren<LevelScenario>();
        // Relies on the level having a scenario, as those made by BuildLevel do.
        for (auto& group : rig.scenario->targetsList) {
            rig.rats.emplace_back();
            for (auto& r : group.mouseList) rig.rats.back().push_back(r.get());
        }
        return rig;
    }

    // Game seconds until the predicate holds; fails after `limit` seconds.
    template <class P>
    bool RunUntil(P done, double limit = 10.0) {
        // The predicate is tested before each frame, so one that already holds costs no game time.
        // The default limit allows about 600 frames.
        for (double t = 0; t <= limit; t += kFrame) {
            if (done()) return true;
            Frame(kFrame);
        }
        // One more look, so that a change made by the last frame still counts.
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(kFrame);
    }
    // The script time of the next frame (once the script has been fed a frame).
    double Next() const { return script.elapsed() + 0.5 * kFrame; }
};

}  // namespace RigTest
