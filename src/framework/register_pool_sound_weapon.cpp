/*
 * Registers pool, sound and weapon types in one call, so content can name them once it has run.
 */
#include "framework/register_pool_sound_weapon.hpp"

#include "framework/pool/pool_brain.hpp"
#include "framework/pool/pool_object_data.hpp"
#include "framework/pool/send_to_pool.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/sounds/sound_data.hpp"
#include "platform/core/type_registry.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/attachment_data.hpp"
#include "shooting/weapons/create_new_skin.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"

void RegisterPoolSoundWeaponTypes() {
    using Platform::TypeRegistry;
    // PoolBrain builds its pools from PoolObjectData assets, so both names need to be known before
    // InitializeBrain loads the pool folder. SendToPool is looked up separately, as a component on
    // the pooled objects themselves.
    TypeRegistry::Register<Vantor::Core::Pool::PoolBrain>("PoolBrain");
    TypeRegistry::Register<Vantor::Core::Pool::PoolObjectData>("PoolObjectData");
    TypeRegistry::Register<Vantor::Core::Pool::SendToPool>("SendToPool");
    TypeRegistry::Register<Vantor::Core::Sounds::SoundBrain>("SoundBrain");
    TypeRegistry::Register<Vantor::Core::Sounds::SoundData>("SoundData");
    // These weapon types are in the global namespace, unlike the pool and sound types above, but
    // the registered texts carry no namespace either way.
    TypeRegistry::Register<WeaponsBrain>("WeaponsBrain");
    TypeRegistry::Register<GunData>("GunData");
    TypeRegistry::Register<GunSkinData>("GunSkinData");
    TypeRegistry::Register<ArmSkinData>("ArmSkinData");
    TypeRegistry::Register<AttachmentData>("AttachmentData");
    TypeRegistry::Register<CreateNewSkin>("CreateNewSkin");
}
