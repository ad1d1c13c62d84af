/*
 * Stores one corner and a size, and derives the other edges and the centre from them.
 */
#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size.
#include "platform/core/math.hpp"

namespace Platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        // Edges become a size: x from 10 to 30 gives width 20. Reversed edges give a negative
        // size, which Contains rejects.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included; an empty rectangle contains nothing.
    constexpr bool Contains(Vector2 p) const {
        // The size tests come first in effect: without them, inclusive edges would let a zero-size
        // rectangle contain its own corner.
        return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Compares floats exactly, with no tolerance.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Platform
