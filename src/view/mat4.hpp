/*
 * Builds the matrices that take a point from model space through world and camera space to clip
 * space. They multiply column vectors, so the rightmost factor applies first, and the storage
 * order is the one GL expects when UniformMatrix4fv is told not to transpose. A default matrix is
 * the identity, which lets the builders set just the entries that differ.
 */
#pragma once
// Column-major 4x4 matrices for the view's shaders, built from the engine's transforms.
#include <array>

#include "platform/core/math.hpp"

namespace View {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const {
        // The product is gathered in a separate matrix, so `a = a * b` does not read entries
        // already overwritten.
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }

    static Mat4 Translation(Platform::Vector3 t) {
        Mat4 r;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 Scale(Platform::Vector3 s) {
        Mat4 r;
        r.at(0, 0) = s.x, r.at(1, 1) = s.y, r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 Rotation(Platform::Quaternion q) {
        Mat4 r;
        // The columns of a rotation matrix are the images of the three axes, so turning each axis
        // gives the whole matrix.
        const Platform::Vector3 axes[3] = {q * Platform::Vector3::right(), q * Platform::Vector3::up(),
                                           q * Platform::Vector3::forward()};
        for (int c = 0; c < 3; ++c) r.at(0, c) = axes[c].x, r.at(1, c) = axes[c].y, r.at(2, c) = axes[c].z;
        return r;
    }
    // Translation * rotation * scale.
    static Mat4 Placement(Platform::Vector3 position, Platform::Quaternion rotation,
                          Platform::Vector3 scale) {
        return Translation(position) * Rotation(rotation) * Scale(scale);
    }
    // World to camera: the inverse of an unscaled placement.
    static Mat4 View(Platform::Vector3 position, Platform::Quaternion rotation) {
        // Undoing a placement reverses its order: move the eye to the origin first, then turn
        // back.
        return Rotation(Platform::Quaternion::Inverse(rotation)) * Translation(-position);
    }
    // Camera space looks along +Z (left-handed); clip depth runs -1 at `near` to 1 at `far`.
    static Mat4 Perspective(float fovDegrees, float aspect, float near, float far) {
        // `aspect` must not be zero and `far` must differ from `near`, as both are divided by.
        // With near 1 and far 3 the depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
        // gives 3 / 3 = 1.
        Mat4 r;
        const float f = 1.0f / std::tan(fovDegrees * 0.5f * Platform::Mathf::Deg2Rad);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (far + near) / (far - near);
        r.at(2, 3) = -2.0f * far * near / (far - near);
        // Copies camera z into w for the perspective divide, so the identity's 1 at (3, 3) must be
        // cleared.
        r.at(3, 2) = 1.0f;
        r.at(3, 3) = 0.0f;
        return r;
    }
};

}  // namespace View
