// Collider outlines through DebugDraw.
#include "engine/core/DebugDraw.h"
#include "engine/core/World.h"
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

// Draws each placed collider as a wireframe in world space, and returns before doing any work when
// debug lines are off. Pending colliders are flushed first, then the walk skips whatever still has
// no placement. Points are built in the shape's own frame and carried to the world by one
// transform per collider, so no drawing code deals with rotation.
void PhysicsWorld::DrawColliders(const Color& statics, const Color& bodies, const Color& triggers) {
    Impl& I = *impl_;
    auto& lines = world_.GetSystem<DebugDraw>();
    if (!lines.enabled()) return;
    I.FlushPending();
    for (const ColliderRec& r : I.colliders) {
        if (r.placement == Placement::None) continue;
        // Trigger wins over placement: a static trigger takes the trigger colour, and controllers
        // share the body colour.
        const Color color = r.key.trigger ? triggers : (r.placement == Placement::Static ? statics : bodies);
        const btTransform frame = I.WorldFrame(r);
        auto at = [&](const Vector3& local) { return FromBt(frame * ToBt(local)); };
        const Vector3& e = r.key.extents;
        if (r.key.kind == kBox) {
            for (int axis = 0; axis < 3; ++axis) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                for (int corner = 0; corner < 4; ++corner) {
                    Vector3 a, b;
                    // The two bits of corner pick the signs: corner 1 is (+u, -v), corner 2 is
                    // (-u, +v). Four corners on three axes give the box's 12 edges, each once.
                    a[u] = b[u] = (corner & 1) ? e[u] : -e[u];
                    a[v] = b[v] = (corner & 2) ? e[v] : -e[v];
                    a[axis] = -e[axis];
                    b[axis] = e[axis];
                    lines.AddLine(at(a), at(b), color);
                }
            }
            continue;
        }
        // Round shapes: a ring about each axis for spheres; rings at both ends and four
        // side lines for capsules.
        const int axis = r.key.kind == kSphere ? 1 : (r.key.kind == kController ? 1 : r.key.axis);
        // Extents along the axis include the round cap, so the radius comes off: (0.5, 1, 0.5)
        // along y gives radius 0.5 and half 0.5. The clamp keeps the end rings from swapping sides
        // when the radius is larger.
        const float radius = r.key.kind == kSphere ? e.x : e[(axis + 1) % 3];
        const float half = r.key.kind == kSphere ? 0.0f : std::max(0.0f, e[axis] - radius);
        constexpr int kSegments = 16;
        auto ring = [&](int normalAxis, float offset) {
            const int u = (normalAxis + 1) % 3, v = (normalAxis + 2) % 3;
            for (int s = 0; s < kSegments; ++s) {
                const float a0 = 6.2831853f * static_cast<float>(s) / kSegments;
                const float a1 = 6.2831853f * static_cast<float>(s + 1) / kSegments;
                Vector3 p0, p1;
                p0[normalAxis] = p1[normalAxis] = offset;
                p0[u] = radius * std::cos(a0);
                p0[v] = radius * std::sin(a0);
                p1[u] = radius * std::cos(a1);
                p1[v] = radius * std::sin(a1);
                lines.AddLine(at(p0), at(p1), color);
            }
        };
        if (r.key.kind == kSphere) {
            ring(0, 0);
            ring(1, 0);
            ring(2, 0);
            continue;
        }
        ring(axis, half);
        ring(axis, -half);
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int s = 0; s < 4; ++s) {
            Vector3 a;
            a[s < 2 ? u : v] = (s % 2 == 0) ? radius : -radius;
            Vector3 b = a;
            a[axis] = -half;
            b[axis] = half;
            lines.AddLine(at(a), at(b), color);
        }
    }
}

}  // namespace ff
