/*
 * Builds, converts and blends rotations held as quaternions. Degree inputs become half-angle
 * radians, and results are normalized so that rounding does not build up. Input without a usable
 * direction or length gives the identity instead of a division by zero. `RotateTowards` measures
 * with `Angle` and moves with `SlerpUnclamped`, which hands nearly equal rotations to `Lerp`.
 */
#include "platform/core/math.hpp"

namespace Platform {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // `normalized` returns zero for a very short axis, which has no direction to turn about.
    if (n.sqrMagnitude() == 0.0f) return identity();
    // A quaternion stores half the angle: 90 degrees about Y gives s = 0.7071 and the result {0,
    // 0.7071, 0, 0.7071}.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    const float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f,
                hz = ez * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, so this order gives Z, then X, then Y.
    return qy * qx * qz;
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Rotation matrix terms for the Z-X-Y composition.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ax, ay, az;
    // The limit is reached about 0.26 degrees short of straight up or down, where the general
    // formulas for Y and Z lose their meaning. It also keeps rounding above 1 away from `asin`.
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: put all of the remaining turn on Y.
        ax = std::copysign(90.0f, sinX);
        ay = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        az = 0.0f;
    } else {
        ax = std::asin(sinX) * Mathf::Rad2Deg;
        ay = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        az = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    // Brings an angle into [0, 360): -30 becomes 330. A tiny negative angle plus 360 can round to
    // 360 itself, so values that close to a full turn become 0.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0.0f) a += 360.0f;
        if (a >= 359.9999f) a = 0.0f;
        return a;
    };
    return {wrap(ax), wrap(ay), wrap(az)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Forward parallel to up: pick any perpendicular right axis.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f).normalized();
    }
    // Both inputs are unit length and perpendicular, so u needs no normalizing. It replaces the
    // caller's `up`, which may lean towards forward.
    Vector3 u = Vector3::Cross(f, r);
    // Matrix with columns r, u, f to quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one component, so the choice must avoid one near zero. A
    // half turn about Y has the diagonal -1, 1, -1 and trace -1; the m11 branch then gives s = 4
    // and y = 1, where the trace formula would divide by zero.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // `acos` magnifies rounding noise near 1. Rotations less than about 0.16 degrees apart
    // therefore count as equal, and `RotateTowards` then returns its target.
    if (d > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but selects the shorter of the two arcs.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The weights below divide by sin(theta), which nears zero here; on so short an arc a straight
    // blend is almost the same.
    if (d > 0.9995f) return Lerp(a, b, t);
    const float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Platform
