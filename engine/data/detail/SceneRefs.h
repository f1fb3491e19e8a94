#pragma once

// Private to engine/data: how the loader's field step resolves references.

#include <string>
#include <string_view>

#include "engine/data/detail/FieldReader.h"
#include "engine/data/detail/LoadContext.h"

namespace ff {

class GameObject;

namespace detail {

// A reference written in a scene or prefab file: "/Path/In/The/File" (with "#n" for the n-th
// component of the wanted class), an asset id, or a prefab id (its template root).
class SceneRefs : public RefResolver {
public:
    explicit SceneRefs(LoadContext& context) : ctx_(context) {}

    std::string Resolve(const std::string& text, const TypeInfo& target, Object*& out) override;
    // A reference that will be resolved soon: see PathIndex::Prefetch. Anything but a path is
    // left alone.
    void Prefetch(std::string_view text, int stage);

private:
    std::string ResolvePath(const std::string& text, const TypeInfo& target, Object*& out);
    std::string ResolveId(const std::string& text, const TypeInfo& target, Object*& out);
    // The object itself, its transform or its component that `target` asks for; `prefab` is
    // the id it was named by when it is a prefab's root ("" for a path).
    static std::string FromObject(GameObject& go, const TypeInfo& target, int nth, std::string_view prefab,
                                  Object*& out);

    LoadContext& ctx_;
};

}  // namespace detail
}  // namespace ff
