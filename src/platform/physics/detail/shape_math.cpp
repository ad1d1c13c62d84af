/*
 * Finds where rays enter boxes, spheres and capsules, and how far points lie from them, by closed
 * formulas. RayShape and DistanceToShape choose the routine by kind; boxes are handled in their
 * own frame, where the faces line up with the axes, the round shapes in world space. Ray
 * directions must have unit length, since the ray parameter is returned as a distance. The result
 * is written on a hit and left alone on a miss.
 */
#include "platform/physics/detail/shape_math.hpp"

#include <cmath>
#include <limits>

namespace Platform::detail {

namespace {

constexpr btScalar kInf = std::numeric_limits<btScalar>::infinity();

// Entry distance of the ray into a sphere, or a negative number. The origin is outside.
btScalar RaySphere(const btVector3& center, btScalar r, const btVector3& o, const btVector3& d) {
    const btVector3 m = o - center;
    // For a unit direction the hit solves t² + 2bt + c = 0. From (0, 0, -5) along +Z at a unit
    // sphere in the origin, b = -5 and c = 24, so disc = 1 and the nearer root is t = 4.
    const btScalar b = m.dot(d);
    const btScalar c = m.length2() - r * r;
    // Outside and heading away: both roots would lie behind the origin.
    if (b > 0 && c > 0) return -1;
    const btScalar disc = b * b - c;
    if (disc < 0) return -1;
    return -b - std::sqrt(disc);
}

bool RayBox(const btVector3& h, const btTransform& pose, const btVector3& origin, const btVector3& dir,
            btScalar maxDistance, RayResult& out) {
    const btMatrix3x3& basis = pose.getBasis();
    // The transpose of a pure rotation is its inverse; scale is already in the half extents.
    const btVector3 o = basis.transpose() * (origin - pose.getOrigin());
    const btVector3 d = basis.transpose() * dir;
    // The ray is inside the box where its ranges between the three pairs of faces overlap: from
    // the latest entry to the earliest exit. With half extents 1, a ray from (-3, 0.5, 0) along +X
    // is between the X faces from 2 to 4, so it hits at 2 with normal (-1, 0, 0).
    btScalar tEnter = -kInf, tExit = kInf;
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray misses outright or the axis sets no limit, and
        // the divisions below are avoided.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        btScalar t1 = (-h[i] - o[i]) / d[i];
        btScalar t2 = (h[i] - o[i]) / d[i];
        btScalar sign = -1;  // entering through the -h face while moving along +axis
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        if (t2 < tExit) tExit = t2;
        if (tEnter > tExit) return false;
    }
    // A negative entry means that the origin is inside or the box is behind; both count as a miss.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    btVector3 n(0, 0, 0);
    n[enterAxis] = enterSign;
    out.distance = tEnter;
    out.normal = basis * n;
    return true;
}

void CapsuleEnds(const WorldShape& s, const btTransform& pose, btVector3& a, btVector3& b) {
    btVector3 axis(0, 0, 0);
    axis[s.axis] = s.halfSegment;
    a = pose * -axis;
    b = pose * axis;
}

btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    // A segment of no length, as in a capsule that is just a sphere.
    if (len2 <= 0) return a;
    btScalar t = (p - a).dot(ab) / len2;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + ab * t;
}

bool RayCapsule(const WorldShape& s, const btTransform& pose, const btVector3& o, const btVector3& d,
                btScalar maxDistance, RayResult& out) {
    btVector3 pa, pb;
    CapsuleEnds(s, pose, pa, pb);
    const btScalar r = s.radius;
    if ((o - ClosestOnSegment(pa, pb, o)).length2() < r * r) return false;
    // The capsule is the union of its side and two end spheres; from outside, the first entry into
    // the union is the earliest entry into any of them.
    btScalar best = kInf;
    btVector3 normal(0, 0, 0);
    const btVector3 ba = pb - pa;
    const btScalar baba = ba.length2();
    if (baba > 0) {
        const btVector3 oa = o - pa;
        const btScalar bard = ba.dot(d), baoa = ba.dot(oa);
        const btScalar a = baba - bard * bard;
        // Nearly parallel to the axis the division by a would blow up; the end spheres find the
        // entry then.
        if (a > btScalar(1e-9) * baba) {
            const btScalar b = baba * d.dot(oa) - baoa * bard;
            const btScalar c = baba * oa.length2() - baoa * baoa - r * r * baba;
            const btScalar h = b * b - a * c;
            if (h >= 0) {
                const btScalar t = (-b - std::sqrt(h)) / a;
                // Runs from 0 at pa to baba at pb. Outside that range the hit is on the endless
                // cylinder, beyond the capsule's side.
                const btScalar y = baoa + t * bard;
                if (t >= 0 && y > 0 && y < baba) {
                    best = t;
                    const btVector3 p = o + d * t;
                    normal = (p - (pa + ba * (y / baba))) / r;
                }
            }
        }
    }
    for (const btVector3* c : {&pa, &pb}) {
        const btScalar t = RaySphere(*c, r, o, d);
        if (t >= 0 && t < best) {
            best = t;
            normal = (o + d * t - *c) / r;
        }
    }
    if (best > maxDistance) return false;
    out.distance = best;
    out.normal = normal.normalized();
    return true;
}

}  // namespace

bool RayShape(const WorldShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& dir,
              btScalar maxDistance, RayResult& out) {
    switch (shape.kind) {
        case WorldShape::Kind::Box:
            return RayBox(shape.halfExtents, pose, origin, dir, maxDistance, out);
        case WorldShape::Kind::Sphere: {
            const btVector3& c = pose.getOrigin();
            if ((origin - c).length2() < shape.radius * shape.radius) return false;
            const btScalar t = RaySphere(c, shape.radius, origin, dir);
            if (t < 0 || t > maxDistance) return false;
            out.distance = t;
            out.normal = (origin + dir * t - c).normalized();
            return true;
        }
        case WorldShape::Kind::Capsule:
            return RayCapsule(shape, pose, origin, dir, maxDistance, out);
    }
    return false;
}

btScalar DistanceToShape(const WorldShape& shape, const btTransform& pose, const btVector3& point) {
    switch (shape.kind) {
        case WorldShape::Kind::Box: {
            const btVector3 q = pose.getBasis().transpose() * (point - pose.getOrigin());
            btVector3 outside(0, 0, 0);
            btScalar inside = -kInf;
            for (int i = 0; i < 3; ++i) {
                // How far the point is beyond the nearer face of this axis, negative when short of
                // it. With half extents 1, (4, 5, 0) is 3 and 4 beyond, a distance of 5; (0.5, 0,
                // 0) is inside and gives -0.5, the nearest face.
                const btScalar e = std::fabs(q[i]) - shape.halfExtents[i];
                outside[i] = e > 0 ? e : 0;
                inside = e > inside ? e : inside;
            }
            return outside.isZero() ? inside : outside.length();
        }
        case WorldShape::Kind::Sphere:
            return (point - pose.getOrigin()).length() - shape.radius;
        case WorldShape::Kind::Capsule: {
            btVector3 a, b;
            CapsuleEnds(shape, pose, a, b);
            return (point - ClosestOnSegment(a, b, point)).length() - shape.radius;
        }
    }
    return kInf;
}

}  // namespace Platform::detail
