#include "engine/data/detail/ObjectBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Layers.h"

namespace ff::detail {

namespace {

// "prefab" and "overrides" are missing here on purpose: Build checks an entry against this list
// only when it has no "prefab", and applies overrides only to instances.
const std::vector<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                              "rotation", "scale", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"prefab",    "name",       "tag",      "layer",
                                                "active",    "position",   "rotation", "scale",
                                                "overrides", "components", "children"};
const std::vector<std::string> kComponentKeys = {"type", "fields"};
const std::vector<std::string> kOverrideKeys = {"path", "component", "index", "fields"};

// The names offered as suggestions for a mistyped component. It leaves out Transform,
// non-components and classes that cannot be created, since ComponentType would refuse them.
std::vector<std::string> CreatableComponentNames() {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::Instance().All())
        if (t->isComponent() && t->canCreate() && t->name() != "Transform") names.push_back(t->name());
    std::sort(names.begin(), names.end());
    return names;
}

std::string LayerChoices() {
    std::string out;
    for (std::string_view n : Layers::Names()) {
        if (!out.empty()) out += ", ";
        out += std::string(n);
    }
    return out;
}

}  // namespace

std::string ObjectBuilder::SlotPlace(const std::string& parentPath, const std::string& slot) const {
    return ctx_.file + ": " + parentPath + "/(" + slot + ")";
}

// Returns nullptr only when the entry is not a JSON object. A bad name or prefab id still yields
// an object, so the rest of the entry is read and its mistakes are reported too.
GameObject* ObjectBuilder::Build(const Json& j, Transform* parent, const std::string& slot) {
    std::string parentPath = parent != nullptr ? parent->gameObject().path() : std::string();
    if (!j.isObject()) {
        ctx_.Error(SlotPlace(parentPath, slot), "an object must be a JSON object, got " + Describe(j));
        return nullptr;
    }
    // The mere presence of the key decides, so a "prefab" with a bad value is still treated as an
    // instance and reported by ExpandPrefab.
    const bool instance = j.Contains("prefab");
    std::string name = ReadName(j, parentPath, slot, instance);
    GameObject* go = instance ? ExpandPrefab(j, parent, parentPath, name, slot)
                              : ctx_.world.NewObject(name.empty() ? "(" + slot + ")" : name, nullptr, parent);
    // Must come before the overrides, because OverrideTarget hands ctx_.roots to the path lookup.
    if (parent == nullptr) ctx_.roots.push_back(go);
    const std::string where = ctx_.At(*go);
    CheckKeys(j, instance ? kInstanceKeys : kObjectKeys, where, instance ? "a prefab instance" : "an object",
              ctx_.errors);
    ReadProperties(*go, j, where);
    AddComponents(*go, j, where);
    AddChildren(*go, j, where);
    // Last, so that an override can also reach components and children this same entry has just
    // added, and so that its values are queued after theirs.
    if (instance) ApplyOverrides(*go, j, where);
    return go;
}

// The object's name, "" when it is missing or bad (reported). An instance may leave it out and
// keep the prefab root's name.
std::string ObjectBuilder::ReadName(const Json& j, const std::string& parentPath, const std::string& slot,
                                    bool instance) {
    const Json* it = j.Find("name");
    std::string where = SlotPlace(parentPath, slot);
    if (it == nullptr) {
        if (!instance) ctx_.Error(where, "the object has no \"name\": every object needs one");
        return {};
    }
    if (!it->isString() || it->text().empty()) {
        ctx_.Error(where, "\"name\" must be a non-empty string, got " + Describe(*it));
        return {};
    }
    std::string name = it->asString();
    // A slash inside a name would make the object look like two levels in a path such as an
    // override's "path".
    if (name.find('/') != std::string::npos) {
        ctx_.Error(where,
                   "the name \"" + name + "\" contains '/', which separates names in paths: rename it");
        return {};
    }
    return name;
}

// A copy of the prefab's template under `parent`, renamed when the entry names it.
GameObject* ObjectBuilder::ExpandPrefab(const Json& j, Transform* parent, const std::string& parentPath,
                                        const std::string& name, const std::string& slot) {
    // Safe to dereference because Build calls this only when the entry has the key. The value
    // itself may still be of any JSON type.
    const Json& idValue = *j.Find("prefab");
    std::string id = idValue.isString() ? idValue.asString() : std::string();
    // Until the copy exists, the place is named as the copy will most likely be.
    std::string shown = name;
    // Without a name, "prefabs/Coin" is shown as "Coin"; without a usable id either, the slot is
    // shown.
    if (shown.empty()) shown = id.empty() ? "(" + slot + ")" : id.substr(id.rfind('/') + 1);
    std::string where = ctx_.file + ": " + parentPath + "/" + shown;
    GameObject* root = nullptr;
    if (id.empty()) {
        ctx_.Error(where,
                   "\"prefab\" must be the id of a prefab (\"prefabs/Coin\"), got " + Describe(idValue));
    } else {
        std::string problem;
        root = ctx_.FindPrefab(id, problem);
        if (root == nullptr) ctx_.Error(where, problem);
    }
    // A stand-in keeps the rest of the entry checked.
    if (root == nullptr) return ctx_.world.NewObject(shown, nullptr, parent);
    GameObject* copy = ctx_.world.Copy(*root, nullptr, parent);
    // Only a name given in the entry replaces the one the copy came with.
    if (!name.empty()) copy->SetName(name);
    return copy;
}

// Only keys the entry holds are applied, so a prefab copy keeps its template's value for those
// left out. A bad value is reported and leaves the property as it was. Unlike component fields,
// these take effect at once.
void ObjectBuilder::ReadProperties(GameObject& go, const Json& j, const std::string& where) {
    if (const Json* it = j.Find("tag"); it != nullptr) {
        if (it->isString() && !it->text().empty()) {
            go.SetTag(it->asString());
        } else {
            ctx_.Error(where, "\"tag\" must be a non-empty string, got " + Describe(*it));
        }
    }
    if (const Json* it = j.Find("layer"); it != nullptr) ReadLayer(go, *it, where);
    if (const Json* it = j.Find("active"); it != nullptr) {
        if (it->isBool()) {
            go.SetActive(it->asBool());
        } else {
            ctx_.Error(where, "\"active\" must be true or false, got " + Describe(*it));
        }
    }
    Transform& t = go.transform();
    if (const Json* it = j.Find("position"); it != nullptr) {
        Vector3 v;
        // The value is read into a local and handed on only on success, so a half-read vector
        // never reaches the transform.
        if (reader_.ReadProperty(FieldTypeOf<Vector3>(), &v, *it, where, "position")) t.SetLocalPosition(v);
    }
    if (const Json* it = j.Find("rotation"); it != nullptr) {
        Quaternion q;
        if (reader_.ReadProperty(FieldTypeOf<Quaternion>(), &q, *it, where, "rotation"))
            t.SetLocalRotation(q);
    }
    if (const Json* it = j.Find("scale"); it != nullptr) {
        Vector3 v;
        if (reader_.ReadProperty(FieldTypeOf<Vector3>(), &v, *it, where, "scale")) t.SetLocalScale(v);
    }
}

void ObjectBuilder::ReadLayer(GameObject& go, const Json& value, const std::string& where) {
    if (value.isInteger()) {
        long long n = value.asInt();
        // The range is tested on the long long before the cast: 4294967296 narrowed to a 32-bit
        // int first would turn into layer 0. The messages spell out 0 to 31 themselves, so they
        // must be kept in step with Layers::kCount.
        if (n >= 0 && n < Layers::kCount) {
            go.SetLayer(static_cast<int>(n));
            return;
        }
        ctx_.Error(where, "layer " + Describe(value) + " is out of range: layers are 0 to 31");
        return;
    }
    if (value.isString()) {
        int layer = Layers::NameToLayer(value.asString());
        // A negative result means no layer has that name.
        if (layer >= 0) {
            go.SetLayer(layer);
            return;
        }
        std::vector<std::string> names;
        for (std::string_view n : Layers::Names())
            names.emplace_back(n);
        ctx_.Error(where, "unknown layer " + Describe(value) + DidYouMean(value.asString(), names) +
                              ": use one of " + LayerChoices() +
                              " or a number 0 to 31 (layers are named in " + "engine/data/Layers.cpp)");
        return;
    }
    ctx_.Error(where, "\"layer\" must be a layer name or a number 0 to 31, got " + Describe(value));
}

// nullptr means there is nothing to go through, either because the key is absent, which is fine,
// or because its value is no array, which is reported here. Callers need not tell the two apart.
const Json* ObjectBuilder::ListOf(const Json& j, const char* key, const std::string& where) {
    const Json* it = j.Find(key);
    if (it == nullptr) return nullptr;
    if (!it->isArray()) {
        ctx_.Error(where, "\"" + std::string(key) + "\" must be an array, got " + Describe(*it));
        return nullptr;
    }
    return &*it;
}

void ObjectBuilder::AddComponents(GameObject& go, const Json& j, const std::string& where) {
    if (const Json* list = ListOf(j, "components", where))
        for (const Json& entry : *list)
            AddComponent(go, entry, where);
}

void ObjectBuilder::AddComponent(GameObject& go, const Json& entry, const std::string& where) {
    if (!entry.isObject()) {
        ctx_.Error(where, "a component must be { \"type\": ..., \"fields\": {...} }, got " + Describe(entry));
        return;
    }
    CheckKeys(entry, kComponentKeys, where, "a component", ctx_.errors);
    const Json* typeIt = entry.Find("type");
    // A missing "type" is passed on as a JSON null, so ComponentType reports it together with the
    // values of the wrong kind.
    const TypeInfo* type = ComponentType(typeIt != nullptr ? *typeIt : Json::Null(), where);
    if (type == nullptr) return;
    Component* c = go.AddComponent(*type);
    if (c == nullptr) {
        ctx_.Error(where, "component '" + type->name() + "' could not be made");
        return;
    }
    // The queue keeps a pointer to the value inside the parsed JSON, so the document must stay
    // alive and in place until the queue has been worked off. The component has to be on the
    // object already, as ComponentPlace describes it from there.
    if (const Json* f = entry.Find("fields"); f != nullptr)
        ctx_.pending.push_back(LoadContext::Pending{c, type, &*f, where + ComponentPlace(go, *c)});
}

void ObjectBuilder::AddChildren(GameObject& go, const Json& j, const std::string& where) {
    const Json* list = ListOf(j, "children", where);
    if (list == nullptr) return;
    // The slot number is the position in the file, not among the objects made: if children[0] is a
    // bare number and gets refused, the next entry is still called children[1].
    for (std::size_t i = 0; i < list->size(); ++i)
        Build((*list)[i], &go.transform(), "children[" + std::to_string(i) + "]");
}

void ObjectBuilder::ApplyOverrides(GameObject& root, const Json& j, const std::string& where) {
    const Json* list = ListOf(j, "overrides", where);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size(); ++i)
        ApplyOverride(root, (*list)[i], where + ", overrides[" + std::to_string(i) + "]");
}

// Queues new field values for one component of the instance; a bad override is reported and
// changes nothing.
void ObjectBuilder::ApplyOverride(GameObject& root, const Json& o, const std::string& here) {
    if (!o.isObject()) {
        ctx_.Error(here, "an override must be { \"path\", \"component\", \"index\", \"fields\" }, got " +
                             Describe(o));
        return;
    }
    CheckKeys(o, kOverrideKeys, here, "an override", ctx_.errors);
    GameObject* target = OverrideTarget(root, o, here);
    if (target == nullptr) return;
    const Json* comp = o.Find("component");
    if (comp == nullptr) {
        ctx_.Error(here, "an override needs \"component\": the class whose fields it sets");
        return;
    }
    // The same test as for new components, so an override cannot name Transform or an abstract
    // class; the transform is changed through the entry's own "position", "rotation" and "scale".
    const TypeInfo* type = ComponentType(*comp, here);
    if (type == nullptr) return;
    int index = 0;
    // Chooses among several components of the class; left out, it means the first. The type is
    // tested before asInt is called, and the upper bound keeps the cast to int in range: 1000 is
    // accepted, 1001 is reported.
    if (const Json* ix = o.Find("index"); ix != nullptr) {
        if (!ix->isInteger() || ix->asInt() < 0 || ix->asInt() > 1000) {
            ctx_.Error(here, "\"index\" must be a number from 0, got " + Describe(*ix));
            return;
        }
        index = static_cast<int>(ix->asInt());
    }
    Component* c = target->GetComponent(*type, index);
    if (c == nullptr) {
        ctx_.Error(here, "component '" + type->name() + "'" +
                             (index > 0 ? " #" + std::to_string(index) : std::string()) + " not found on '" +
                             target->path() + "': the override has nothing to change");
        return;
    }
    const Json* f = o.Find("fields");
    // An override without "fields" changes nothing and is not reported, though its path and
    // component have been checked by now.
    if (f == nullptr) return;
    // Mistakes in the values will be reported at the target object and component, not at the
    // override's number in the list.
    ctx_.pending.push_back(
        LoadContext::Pending{c, type, &*f, ctx_.At(*target) + ComponentPlace(*target, *c)});
}

// The object an override's "path" names below the instance root; nullptr (reported) when none.
GameObject* ObjectBuilder::OverrideTarget(GameObject& root, const Json& o, const std::string& here) {
    std::string path;
    if (const Json* p = o.Find("path"); p != nullptr) {
        if (!p->isString()) {
            ctx_.Error(here, "\"path\" must be a string (\"\" for the instance root), got " + Describe(*p));
            return nullptr;
        }
        path = p->asString();
    }
    // A missing "path" and an empty one both mean the instance root.
    if (path.empty()) return &root;
    // Paths here are relative to the instance, so "/Body/Lamp" is refused with the advice to write
    // "Body/Lamp".
    if (path.front() == '/') {
        ctx_.Error(here, "override path '" + path +
                             "': paths of overrides start at the instance root: write '" + path.substr(1) +
                             "'");
        return nullptr;
    }
    std::string problem;
    GameObject* target = ctx_.paths.Find(ctx_.roots, &root, path, problem);
    if (target == nullptr) ctx_.Error(here, "override path '" + path + "': " + problem);
    return target;
}

// The component class an entry names, or nullptr (reported).
const TypeInfo* ObjectBuilder::ComponentType(const Json& typeValue, const std::string& where) {
    // Used for "type" in a component and "component" in an override. The tests run from the
    // general to the particular, so each failure gets the message that helps most.
    if (!typeValue.isString() || typeValue.text().empty()) {
        ctx_.Error(where,
                   "a component needs \"type\": the name of a component class, got " + Describe(typeValue));
        return nullptr;
    }
    const std::string name = typeValue.asString();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    // A type can be found in the registry without being registered; to a file it is as unknown as
    // a misspelt one.
    if (type == nullptr || !type->registered()) {
        ctx_.Error(where,
                   "unknown component type '" + name + "'" + DidYouMean(name, CreatableComponentNames()));
        return nullptr;
    }
    // Tested by name before the general checks, so that the author of a file learns which keys to
    // use instead.
    if (name == "Transform") {
        ctx_.Error(where,
                   "Transform is not listed in files: every object has one; set \"position\", "
                   "\"rotation\" and \"scale\" on the object instead");
        return nullptr;
    }
    if (!type->isComponent()) {
        // A name that belongs to an asset kind gets a hint that it goes in a library file, besides
        // the suggestion of similar component names.
        ctx_.Error(where,
                   "'" + name + "' is not a component type" +
                       (type->isAsset() ? std::string(" (it is an asset kind: define it in a library file)")
                                        : std::string()) +
                       DidYouMean(name, CreatableComponentNames()));
        return nullptr;
    }
    if (!type->canCreate()) {
        ctx_.Error(where, "component type '" + name +
                              "' cannot be created: it is abstract or has no default "
                              "constructor; use one of its concrete subclasses");
        return nullptr;
    }
    return type;
}

}  // namespace ff::detail
