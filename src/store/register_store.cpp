/*
 * Runs the store's two registration steps, types before the checks.
 */
#include "store/register_store.hpp"

#include "store/catalogue/store_checks.hpp"
#include "store/store_types.hpp"

void RegisterStore() {
    RegisterStoreTypes();
    RegisterStoreChecks();
}
