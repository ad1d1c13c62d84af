// Any text as fetched remote configuration. Text that is refused throws our error and leaves the
// fetched values as they were; text that is taken gives every key its string, or its compact JSON
// for any other value, and replaces what was fetched before without touching the defaults.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/errors.hpp"
#include "platform/serial/json_text.hpp"
#include "platform/services/remote_config.hpp"

namespace {

using namespace Platform;

// Keys an input rarely holds; the checks below allow for one that does.
constexpr std::string_view kFetched =
    "\x01"
    "previously fetched";
constexpr std::string_view kDefault =
    "\x01"
    "default";

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "remote_config: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteConfig config;
    config.SetDefault(kDefault, "default value");
    config.SetValue(kFetched, "old value");

    bool taken = true;
    try {
        config.LoadJson(text, "fuzz input");
    } catch (const Error& e) {
        taken = false;
        if (std::string_view(e.what()).find("fuzz input") == std::string_view::npos)
            Fail(std::string("a refusal that does not name its source: ") + e.what());
    }

    // The library's own parse, without exceptions, as the reference for what was taken.
    const JsonValue parsed = JsonValue::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!taken) {
        if (config.GetString(kFetched) != "old value") Fail("a refused text changed the fetched values");
    } else {
        if (!parsed.is_object()) Fail("a text was taken that is not a JSON object");
        for (const auto& [key, value] : parsed.items()) {
            const std::string expected = value.is_string() ? value.get<std::string>() : value.dump();
            if (!config.HasKey(key) || config.GetString(key) != expected)
                Fail("key '" + key + "' reads wrong");
        }
        if (!parsed.contains(std::string(kFetched)) && config.HasKey(kFetched))
            Fail("a value fetched before outlived a new load");
    }
    if (!parsed.contains(std::string(kDefault)) && config.GetString(kDefault) != "default value")
        Fail("a load changed a default");
    return 0;
}
