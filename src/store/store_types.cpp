#include "store/store_types.hpp"

#include "platform/core/type_registry.hpp"
#include "store/catalogue/store_catalogue.hpp"

void RegisterStoreTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<StoreCatalogue>("StoreCatalogue");
    TypeRegistry::Register<RemoteConfigSettings>("RemoteConfigSettings");
}
