/*
 * Turns scores into short text and asks the event system what lies under the pointer. Results are
 * worked out afresh on each call; the hit list is kept only to reuse its storage.
 */
#include "framework/utilities/utilities.hpp"

#include <charconv>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/ui/event_system.hpp"

namespace Vantor::Scripts::Utilities {

namespace {
std::string Fixed(float value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}
}  // namespace

bool Utilities::IsPointerOverUIObject() {
    const Platform::Vector3 mouse = Platform::Input::mousePosition();
    // While a finger is down, the first touch is used instead of the mouse.
    const Platform::Vector2 position = Platform::Input::touchCount() > 0
                                           ? Platform::Input::GetTouch(0).position
                                           : Platform::Vector2{mouse.x, mouse.y};
    // Kept between calls: the aiming code asks every frame.
    static std::vector<Platform::RaycastResult> hits;
    hits.clear();
    Platform::EventSystem::RaycastAll(position, hits);
    return !hits.empty();
}

// Negative scores take the first branch and stay plain digits; 1,234,567 becomes "1.23 M".
std::string Utilities::FormatScore(int score) {
    if (score < 1'000) return std::to_string(score);
    if (score < 1'000'000) return Fixed(static_cast<float>(score) / 1'000.0f, 3);
    if (score < 1'000'000'000) return Fixed(static_cast<float>(score) / 1'000'000.0f, 2) + " M";
    return Fixed(static_cast<float>(score) / 1'000'000'000.0f, 2) + " B";
}

}  // namespace Vantor::Scripts::Utilities
