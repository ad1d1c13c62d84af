// A memory-only preference store for tests, used while the engine's own store is not in the tree.
// It compiles to nothing once the real implementation exists.
#if !__has_include("platform/prefs/preferences.cpp")

#include <map>
#include <string>
#include <variant>

#include "platform/prefs/preferences.hpp"

namespace Platform {

struct PreferenceStore::Impl {
    // The transparent comparator lets find take a std::string_view without building a std::string
    // first.
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
};

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, after Impl is complete, because destroying what impl_ owns needs the full type.
PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::HasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

// An absent key and a value of another type both give defaultValue, with no conversion: after
// SetString("n", "5"), GetInt("n", 0) returns 0 although HasKey("n") is true.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = impl_->values.find(key);
    return it != impl_->values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                                : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = impl_->values.find(key);
    return it != impl_->values.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : std::string(defaultValue);
}

// Replaces the stored type along with the value, so a string under the same key is gone
// afterwards.
void PreferenceStore::SetInt(std::string_view key, int value) {
    impl_->values.insert_or_assign(std::string(key), value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    impl_->values.insert_or_assign(std::string(key), std::string(value));
}

// Deleting an absent key does nothing.
void PreferenceStore::DeleteKey(std::string_view key) {
    if (const auto it = impl_->values.find(key); it != impl_->values.end()) impl_->values.erase(it);
}

}  // namespace Platform

#endif
