/*
 * Keeps a list of timed lines, stamped on the world's game clock as they are added and swept by
 * EndFrame once that clock reaches their end.
 */
#include "engine/core/DebugDraw.h"

#include <algorithm>

#include "engine/core/World.h"

namespace ff {

void DebugDraw::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) lines_.clear();
}

void DebugDraw::AddLine(const Vector3& from, const Vector3& to, const Color& color, float duration) {
    if (!enabled_) return;
    const double now = world_.time().time();
    // A negative duration counts as zero, so no line ends before the moment it was added.
    lines_.push_back({from, to, color, now + std::max(0.0f, duration)});
}

void DebugDraw::EndFrame() {
    const double now = world_.time().time();
    std::erase_if(lines_, [now](const Line& line) { return line.until <= now; });
}

}  // namespace ff
