#pragma once

// Private to engine/data: the loader's steps that make objects from file entries.

#include <string>

#include "engine/data/detail/FieldReader.h"
#include "engine/data/detail/LoadContext.h"

namespace ff {

class GameObject;
class Transform;

namespace detail {

// Creates the staging objects of file entries: plain objects, and prefab instances expanded
// from their templates with their overrides. Components get their fields later (they are
// queued in the context's `pending`), once every object a reference may name exists.
class ObjectBuilder {
public:
    ObjectBuilder(LoadContext& context, FieldReader& reader) : ctx_(context), reader_(reader) {}

    // The object of one entry and everything under it; `slot` names the entry's place
    // ("objects[2]", "children[0]") while the object has no name yet. nullptr when the entry
    // is not an object (reported).
    GameObject* Build(const Json& entry, Transform* parent, const std::string& slot);

private:
    std::string ReadName(const Json& j, const std::string& parentPath, const std::string& slot,
                         bool instance);
    GameObject* ExpandPrefab(const Json& j, Transform* parent, const std::string& parentPath,
                             const std::string& name, const std::string& slot);
    void ReadProperties(GameObject& go, const Json& j, const std::string& where);
    void ReadLayer(GameObject& go, const Json& value, const std::string& where);
    void AddComponents(GameObject& go, const Json& j, const std::string& where);
    void AddComponent(GameObject& go, const Json& entry, const std::string& where);
    void AddChildren(GameObject& go, const Json& j, const std::string& where);
    void ApplyOverrides(GameObject& root, const Json& j, const std::string& where);
    void ApplyOverride(GameObject& root, const Json& o, const std::string& here);
    GameObject* OverrideTarget(GameObject& root, const Json& o, const std::string& here);
    // The array under `key`; nullptr when there is none or it is no array (reported).
    const Json* ListOf(const Json& j, const char* key, const std::string& where);
    const TypeInfo* ComponentType(const Json& typeValue, const std::string& where);
    // "file: /Parent/(children[2])": the place of an entry that has no object yet.
    [[nodiscard]] std::string SlotPlace(const std::string& parentPath, const std::string& slot) const;

    LoadContext& ctx_;
    FieldReader& reader_;
};

}  // namespace detail
}  // namespace ff
