#pragma once
// The store catalogue's content rules: what selling and granting its entries relies on.
#include <string>
#include <vector>

namespace Platform {
class FieldProblems;
}
class StoreCatalogue;
class WeaponsBrain;

// Names present and unique over both lists, a way to obtain every entry, coins in every coin
// pack, skin cards naming entries of the skin list, prices and levels not negative.
void CheckStoreCatalogue(const StoreCatalogue& catalogue, Platform::FieldProblems& problems);

// The rules above plus a grant the weapon catalogue has for every entry; one "field: message"
// line per problem.
std::vector<std::string> StoreCatalogueProblems(const StoreCatalogue& catalogue, const WeaponsBrain& weapons);

namespace Platform {
class PackProblems;
}
// Every entry grants an item the pack holds, and the catalogue's remote-configuration defaults
// give every entry a text that reads and price no entry the catalogue lacks.
void CheckStoreGrants(Platform::PackProblems& problems);

// Per type: CheckStoreCatalogue and the remote defaults (one per name, each naming its own entry
// and priced within the catalogue's rules); per pack: CheckStoreGrants.
void RegisterStoreChecks();
