/*
 * Runs the registrations in a fixed order, component types before the checks on them.
 */
#include "targets/register_targets.hpp"

#include "targets/bonus/bonus_checks.hpp"
#include "targets/targets_checks.hpp"
#include "targets/targets_types.hpp"

void RegisterTargets() {
    RegisterTargetsTypes();
    RegisterTargetsChecks();
    RegisterBonusChecks();
}
