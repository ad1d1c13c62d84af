#include "framework/utilities/utilities.hpp"

#include <charconv>

namespace Vantor::Scripts::Utilities {

namespace {
Utilities::PointerQuery g_pointerQuery = nullptr;

std::string Fixed(float value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}
}  // namespace

bool Utilities::IsPointerOverUIObject() {
    return g_pointerQuery ? g_pointerQuery() : false;
}

void Utilities::SetPointerOverUIQuery(PointerQuery query) {
    g_pointerQuery = query;
}

std::string Utilities::FormatScore(int score) {
    if (score < 1'000) return std::to_string(score);
    if (score < 1'000'000) return Fixed(static_cast<float>(score) / 1'000.0f, 3);
    if (score < 1'000'000'000) return Fixed(static_cast<float>(score) / 1'000'000.0f, 2) + " M";
    return Fixed(static_cast<float>(score) / 1'000'000'000.0f, 2) + " B";
}

}  // namespace Vantor::Scripts::Utilities
