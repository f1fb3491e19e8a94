#pragma once

#include <cstdint>
#include <string>

namespace ff {

class Object;

// Shared between an object and the Refs pointing at it, so a Ref can tell that its target
// is gone without owning it. Single-threaded, so the count is plain.
struct LifeTracker {
    Object* object = nullptr;
    uint32_t refs = 0;
};

// Base of everything a Ref may point at: game objects, components and assets.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The tracker is made on first use: most objects are never referenced.
    [[nodiscard]] LifeTracker* tracker();

    // Readable name for logs: a game object's path, a component's type and object.
    [[nodiscard]] virtual std::string DebugName() const;

    // Called after the type catalogue wrote reflected fields straight into this object (scene
    // data, copies), for classes that keep something worked out from their fields.
    virtual void FieldsWritten() {}

private:
    LifeTracker* tracker_ = nullptr;
};

}  // namespace ff
