/*
 * Reads and writes two saved integers straight through the current preference store; no copy is
 * kept here, so each getter asks the store again.
 */
#include "framework/settings/prefs_brain.hpp"

#include "platform/prefs/preferences.hpp"

namespace Vantor::Core {

namespace {
// Testing for the key keeps a stored 0 apart from nothing stored.
int ReadInt(std::string_view key, int fallback) {
    const Platform::PreferenceStore& store = Platform::PreferenceStore::Current();
    return store.HasKey(key) ? store.GetInt(key) : fallback;
}
}  // namespace

int PrefsBrain::LevelIndex() {
    return ReadInt(KEY_LEVELINDEX, 0);
}
void PrefsBrain::SetLevelIndex(int value) {
    Platform::PreferenceStore::Current().SetInt(KEY_LEVELINDEX, value);
}
int PrefsBrain::LevelNumber() {
    return ReadInt(KEY_LEVELNUM, 1);
}
void PrefsBrain::SetLevelNumber(int value) {
    Platform::PreferenceStore::Current().SetInt(KEY_LEVELNUM, value);
}

}  // namespace Vantor::Core
