#pragma once

#include "engine/core/Engine.h"
#include "game/fx/GizmoPen.h"

namespace ff::game {

// A marker drawn only in the debug gizmo pass: its facing as a short ray, and a wire cube or
// sphere scaled by GSize (the size counts twice: the shape's own, then the drawing scale).
class GizmoObjects : public Behaviour {
    FF_CLASS(GizmoObjects, Behaviour)
public:
    enum class Shape { Cube = 0, Sphare = 1 };

    Color GColor = Color::white;
    float GSize = 1;
    Shape shape = Shape::Cube;

    void OnDrawGizmos(GizmoPen& pen) const;
};

}  // namespace ff::game

namespace ff {
// Named as scenes and the class's own readers know it.
template <>
inline const EnumInfo& EnumInfoOf<game::GizmoObjects::Shape>() {
    static const EnumInfo info{"GizmoObjects.Shape", {{"Cube", 0}, {"Sphare", 1}}};
    return info;
}
template <>
inline const bool kEnumListed<game::GizmoObjects::Shape> =
    TypeRegistry::Instance().ListEnum(EnumInfoOf<game::GizmoObjects::Shape>());
}  // namespace ff
