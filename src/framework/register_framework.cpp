/*
 * Registers the framework's types first, then its content checks.
 */
#include "framework/register_framework.hpp"

#include "framework/framework_checks.hpp"
#include "framework/framework_types.hpp"

void RegisterFramework() {
    RegisterFrameworkTypes();
    RegisterFrameworkChecks();
}
