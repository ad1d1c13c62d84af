/*
 * Ties type names, as text, to the shooting subsystem's C++ classes in the platform's
 * TypeRegistry, then registers the night-vision switch's actions. The full headers are included
 * because Register is instantiated with each class. Nothing is kept here, and the content rules
 * for some of these types are registered separately by RegisterRigChecks.
 */
#include "shooting/shooting_types.hpp"

#include "platform/core/type_registry.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/aim/fov_controller.hpp"
#include "shooting/aim/gun_controller.hpp"
#include "shooting/aim/gun_positions.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/firing/my_haptic_controller.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/look/fp_input.hpp"
#include "shooting/look/fp_lookpad.hpp"
#include "shooting/look/small_behaviours.hpp"
#include "shooting/model/weapon.hpp"
#include "shooting/model/weapon_spawner.hpp"
#include "shooting/nightvision/nightvision.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/attachment_data.hpp"
#include "shooting/weapons/create_new_skin.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"

void RegisterShootingTypes() {
    using Platform::TypeRegistry;
    // The string is what content refers to, independent of the C++ name. A class can be renamed
    // while its string stays, but changing a string cuts off content that still uses the old one.
    // A new component or asset of this subsystem needs its own line here.
    TypeRegistry::Register<WeaponsBrain>("WeaponsBrain");
    TypeRegistry::Register<GunData>("GunData");
    TypeRegistry::Register<GunSkinData>("GunSkinData");
    TypeRegistry::Register<ArmSkinData>("ArmSkinData");
    TypeRegistry::Register<AttachmentData>("AttachmentData");
    // Has no behaviour of its own, but content that carries this marker still needs the name to
    // resolve.
    TypeRegistry::Register<CreateNewSkin>("CreateNewSkin");
    TypeRegistry::Register<FP_CameraLook>("FP_CameraLook");
    TypeRegistry::Register<FP_Input>("FP_Input");
    TypeRegistry::Register<FP_Lookpad>("FP_Lookpad");
    TypeRegistry::Register<SwerveRotation>("SwerveRotation");
    TypeRegistry::Register<CameraMoveAround>("CameraMoveAround");
    TypeRegistry::Register<MaterialOffsetMover>("MaterialOffsetMover");
    TypeRegistry::Register<AnimationEventTrigger>("AnimationEventTrigger");
    TypeRegistry::Register<CrosshairReticle>("CrosshairReticle");
    TypeRegistry::Register<PresetData>("PresetData");
    TypeRegistry::Register<CameraMove>("CameraMove");
    TypeRegistry::Register<FovController>("FovController");
    TypeRegistry::Register<GunController>("GunController");
    TypeRegistry::Register<GunPointsHolder>("GunPointsHolder");
    TypeRegistry::Register<ShootController>("ShootController");
    TypeRegistry::Register<HandAnimation>("HandAnimation");
    TypeRegistry::Register<BulletUI>("BulletUI");
    TypeRegistry::Register<MyHapticController>("MyHapticController");
    TypeRegistry::Register<Weapon>("Weapon");
    TypeRegistry::Register<ArmSkinChanger>("ArmSkinChanger");
    TypeRegistry::Register<WeaponSpawner>("WeaponSpawner");
    TypeRegistry::Register<LerpExample>("LerpExample");
    TypeRegistry::Register<ShotgunBullet>("ShotgunBullet");
    TypeRegistry::Register<Nightvision>("Nightvision");
    TypeRegistry::Register<NightVisionTutorial>("NightVisionTutorial");
    // A toggle's stored calls name their method as text, so the type registrations alone are not
    // enough to bind the switch. CheckNightvision looks for the same "UserToggle" text that is
    // registered by this call.
    RegisterNightvisionActions();
}
