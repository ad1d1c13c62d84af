#pragma once
// Remote configuration: string values by key. A fetched value wins over a default pair; a key with
// neither reads as the caller's fallback.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class RemoteConfig {
  public:
    RemoteConfig() = default;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Adds default pairs; a key given again (here or in an earlier call) takes the later value.
    void SetDefaults(const std::vector<std::pair<std::string, std::string>>& pairs);
    void SetDefault(std::string_view key, std::string_view value);

    // Fetched values. LoadJson and LoadFile replace all fetched values with the ones of a JSON object
    // of key -> value; a string value is taken as is, any other value as its compact JSON text.
    // Malformed text, or text that is not an object, throws Platform::Error naming the source (the
    // path for LoadFile) and leaves the fetched values as they were.
    void LoadJson(std::string_view text, std::string_view source = "remote configuration");
    void LoadFile(const std::string& path);
    void SetValue(std::string_view key, std::string_view value);
    void ClearValues() { values_.clear(); }

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // The service installed in the current engine; throws ServiceMissingError when none is.
    static RemoteConfig& Current();

  private:
    using Table = std::map<std::string, std::string, std::less<>>;
    Table defaults_;
    Table values_;
};

}  // namespace Platform
