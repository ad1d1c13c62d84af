#include "framework/settings/prefs_brain.hpp"

#include <climits>

#include "platform/prefs/preferences.hpp"

namespace Vantor::Core {

namespace {
// A saved value below `lo` (or not an integer) means nothing here: the fallback is used instead.
int ReadInt(std::string_view key, int lo, int fallback, std::string_view what) {
    return Platform::PreferenceStore::Current().GetIntIn(key, lo, INT_MAX, fallback, what);
}
}  // namespace

int PrefsBrain::LevelIndex() {
    return ReadInt(KEY_LEVELINDEX, 0, 0, "level index");
}
void PrefsBrain::SetLevelIndex(int value) {
    Platform::PreferenceStore::Current().SetInt(KEY_LEVELINDEX, value);
}
int PrefsBrain::LevelNumber() {
    return ReadInt(KEY_LEVELNUM, 1, 1, "level number");
}
void PrefsBrain::SetLevelNumber(int value) {
    Platform::PreferenceStore::Current().SetInt(KEY_LEVELNUM, value);
}

}  // namespace Vantor::Core
