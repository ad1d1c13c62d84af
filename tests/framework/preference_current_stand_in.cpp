// The process's current preference store, for tests, while the engine's own store is not in the
// tree. It compiles to nothing once the real implementation exists.
#if !__has_include("platform/prefs/preferences.cpp")

#include "platform/prefs/preferences.hpp"

namespace Platform {
namespace {
PreferenceStore* g_current = nullptr;
}

PreferenceStore& PreferenceStore::Current() {
    if (g_current) return *g_current;
    static PreferenceStore fallback;
    return fallback;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
    g_current = store;
}

}  // namespace Platform

#endif
