#pragma once
// Enumeration parsing, score text and the pointer-over-interface test.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/core/reflect.hpp"

namespace Vantor::Scripts::Utilities {

struct Utilities {
    // The value of E named `value`, ignoring letter case; the zero value when no name matches.
    template <class E>
    static E ParseEnum(std::string_view value) {
        const auto& names = Platform::EnumNames<E>::names;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (EqualsIgnoreCase(names[i], value)) return static_cast<E>(i);
        return E{};
    }

    // True when the pointer (mouse or first touch) is over an interface element.
    static bool IsPointerOverUIObject();
    // Replaces the interface query (the engine's event-system ray cast).

    // Below 1,000 plain digits; then thousands with three decimals ("1.500"), millions with two
    // and " M", billions with two and " B". The decimal separator is always ".".
    static std::string FormatScore(int score);

  private:
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
};

}  // namespace Vantor::Scripts::Utilities
