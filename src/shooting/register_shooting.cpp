/*
 * Hands registration on to three functions: types, then weapon checks, then rig checks.
 */
#include "shooting/register_shooting.hpp"

#include "shooting/rig_checks.hpp"
#include "shooting/shooting_types.hpp"
#include "shooting/weapons/weapon_checks.hpp"

void RegisterShooting() {
    RegisterShootingTypes();
    RegisterWeaponChecks();
    RegisterRigChecks();
}
