/*
 * Answers string lookups from two tables, trying fetched values first, then defaults, then the
 * caller's fallback. LoadFile reads the text and hands it to LoadJson, which replaces only the
 * fetched table. A reload that omits a key therefore uncovers its default again.
 */
#include "platform/services/remote_config.hpp"

#include <fstream>
#include <sstream>

#include "platform/core/engine_services.hpp"
#include "platform/core/errors.hpp"
#include "platform/serial/json_text.hpp"

namespace Platform {

void RemoteConfig::SetDefaults(const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [key, value] : pairs) defaults_.insert_or_assign(key, value);
}

void RemoteConfig::SetDefault(std::string_view key, std::string_view value) {
    defaults_.insert_or_assign(std::string(key), std::string(value));
}

void RemoteConfig::LoadJson(std::string_view text, std::string_view source) {
    const JsonValue root = ParseJsonText(text, source);
    if (!root.is_object()) {
        throw Error(std::string(source) + ": expected a JSON object of keys and values, got " +
                    DescribeJsonValue(root));
    }
    // Filled aside and moved in once every entry is converted, so an exception midway leaves
    // values_ intact. Keys set earlier through SetValue are lost too unless the object contains
    // them.
    Table loaded;
    for (const auto& [key, value] : root.items()) {
        // dump() would keep the quotes around a string, hence the separate case: "abc" is stored
        // as abc, 5 as 5, and null as the four letters null.
        loaded.insert_or_assign(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    values_ = std::move(loaded);
}

void RemoteConfig::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error(path + ": cannot open the remote configuration file");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw Error(path + ": cannot read the remote configuration file");
    LoadJson(text.str(), path);
}

void RemoteConfig::SetValue(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool RemoteConfig::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end() || defaults_.find(key) != defaults_.end();
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) const {
    // Presence decides, not content: a fetched empty string still hides the default.
    if (const auto it = values_.find(key); it != values_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::string(fallback);
}

RemoteConfig& RemoteConfig::Current() {
    return CurrentService(&EngineServices::remoteConfig, "RemoteConfig");
}

}  // namespace Platform
