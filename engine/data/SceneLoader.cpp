#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Layers.h"
#include "engine/data/detail/FieldReader.h"

namespace ff {

using detail::Describe;
using detail::Json;

namespace {

const std::vector<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                              "rotation", "scale", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"prefab",    "name",       "tag",      "layer",
                                                "active",    "position",   "rotation", "scale",
                                                "overrides", "components", "children"};
const std::vector<std::string> kComponentKeys = {"type", "fields"};
const std::vector<std::string> kOverrideKeys = {"path", "component", "index", "fields"};

std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    names.reserve(objects.size());
    for (GameObject* o : objects)
        names.push_back(o->name());
    return names;
}

std::vector<GameObject*> ChildrenOf(const GameObject& go) {
    std::vector<GameObject*> out;
    for (Transform* t : go.transform().children())
        out.push_back(&t->gameObject());
    return out;
}

// The most derived registered asset class the asset belongs to, for messages.
std::string KindOf(const Asset& asset) {
    const TypeInfo* best = nullptr;
    for (const TypeInfo* t : TypeRegistry::Instance().All()) {
        if (!t->isAsset() || !t->IsInstance(&asset)) continue;
        if (best == nullptr || t->IsA(*best)) best = t;
    }
    return best != nullptr ? best->name() : std::string("Asset");
}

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

struct SceneLoader::Impl : detail::RefResolver {
    Impl(World& w, AssetRegistry& a, std::string f, LoadErrors& e, std::vector<std::string>* s)
        : world(w), assets(a), file(std::move(f)), errors(e), stack(s != nullptr ? s : &ownStack) {}

    World& world;
    AssetRegistry& assets;
    std::string file;
    LoadErrors& errors;
    std::vector<std::string> ownStack;
    std::vector<std::string>* stack;
    detail::FieldReader reader{errors, *this};

    Json doc;
    std::vector<GameObject*> roots;  // staging roots in file order
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const Json* fields;
        std::string where;
    };
    std::vector<Pending> pending;  // fields are set once every object exists

    [[nodiscard]] std::string At(const GameObject& go) const { return file + ": " + go.path(); }
    void Error(const std::string& where, const std::string& message) { errors.Add(where + ": " + message); }

    bool Parse(std::string_view text) {
        std::optional<Json> parsed = detail::ParseJson(text, file, errors);
        if (!parsed) return false;
        doc = std::move(*parsed);
        return true;
    }

    // ---- building ----

    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& slot) {
        std::string parentPath = parent != nullptr ? parent->gameObject().path() : std::string();
        if (!j.is_object()) {
            Error(file + ": " + parentPath + "/(" + slot + ")",
                  "an object must be a JSON object, got " + Describe(j));
            return nullptr;
        }
        const bool instance = j.contains("prefab");
        GameObject* go = nullptr;
        std::string name = ReadName(j, parentPath, slot, instance);
        if (instance) {
            go = Instance(j, parent, parentPath, name, slot);
        } else {
            go = world.NewObject(name.empty() ? "(" + slot + ")" : name, nullptr, parent);
        }
        if (parent == nullptr) roots.push_back(go);
        const std::string where = At(*go);
        detail::CheckKeys(j, instance ? kInstanceKeys : kObjectKeys, where,
                          instance ? "a prefab instance" : "an object", errors);
        ReadProperties(*go, j, where);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Error(where, "\"components\" must be an array, got " + Describe(*it));
            } else {
                for (const Json& entry : *it)
                    AddComponent(*go, entry, where);
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Error(where, "\"children\" must be an array, got " + Describe(*it));
            } else {
                for (std::size_t i = 0; i < it->size(); ++i)
                    BuildObject((*it)[i], &go->transform(), "children[" + std::to_string(i) + "]");
            }
        }
        if (instance) ReadOverrides(*go, j, where);
        return go;
    }

    // The object's name, "" when it is missing or bad (reported). An instance may leave it
    // out and keep the prefab root's name.
    std::string ReadName(const Json& j, const std::string& parentPath, const std::string& slot,
                         bool instance) {
        auto it = j.find("name");
        std::string where = file + ": " + parentPath + "/(" + slot + ")";
        if (it == j.end()) {
            if (!instance) Error(where, "the object has no \"name\": every object needs one");
            return {};
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            Error(where, "\"name\" must be a non-empty string, got " + Describe(*it));
            return {};
        }
        std::string name = it->get<std::string>();
        if (name.find('/') != std::string::npos) {
            Error(where, "the name \"" + name + "\" contains '/', which separates names in paths: rename it");
            return {};
        }
        return name;
    }

    GameObject* Instance(const Json& j, Transform* parent, const std::string& parentPath,
                         const std::string& name, const std::string& slot) {
        const Json& idValue = j["prefab"];
        std::string id = idValue.is_string() ? idValue.get<std::string>() : std::string();
        // Until the copy exists, the place is named as the copy will most likely be.
        std::string shown = name;
        if (shown.empty()) shown = id.empty() ? "(" + slot + ")" : id.substr(id.rfind('/') + 1);
        std::string where = file + ": " + parentPath + "/" + shown;
        GameObject* root = nullptr;
        if (id.empty()) {
            Error(where,
                  "\"prefab\" must be the id of a prefab (\"prefabs/Coin\"), got " + Describe(idValue));
        } else {
            std::string problem;
            root = FindPrefab(id, problem);
            if (root == nullptr) Error(where, problem);
        }
        // A stand-in keeps the rest of the entry checked.
        if (root == nullptr) return world.NewObject(shown, nullptr, parent);
        GameObject* copy = world.Copy(*root, nullptr, parent);
        if (!name.empty()) copy->SetName(name);
        return copy;
    }

    // A prefab's template root, or nullptr with the reason.
    GameObject* FindPrefab(const std::string& id, std::string& problem) {
        AssetRegistry::PrefabResult r = assets.LoadPrefab(id, errors, *stack);
        switch (r.status) {
            case AssetRegistry::PrefabStatus::Loaded:
                return r.root;
            case AssetRegistry::PrefabStatus::Missing:
                problem = "unknown prefab '" + id + "': there is no " + AssetRegistry::PrefabFileLabel(id) +
                          " in the asset folder";
                break;
            case AssetRegistry::PrefabStatus::Failed:
                problem = "prefab '" + id + "' has errors (listed above) and cannot be used";
                break;
            case AssetRegistry::PrefabStatus::Cycle: {
                std::string chain;
                auto from = std::find(stack->begin(), stack->end(), id);
                for (auto it = from; it != stack->end(); ++it)
                    chain += *it + " -> ";
                problem = "prefab cycle: " + chain + id + ": a prefab cannot contain itself";
                break;
            }
        }
        return nullptr;
    }

    void ReadProperties(GameObject& go, const Json& j, const std::string& where) {
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string() && !it->get<std::string>().empty()) {
                go.SetTag(it->get<std::string>());
            } else {
                Error(where, "\"tag\" must be a non-empty string, got " + Describe(*it));
            }
        }
        if (auto it = j.find("layer"); it != j.end()) ReadLayer(go, *it, where);
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) {
                go.SetActive(it->get<bool>());
            } else {
                Error(where, "\"active\" must be true or false, got " + Describe(*it));
            }
        }
        Transform& t = go.transform();
        if (auto it = j.find("position"); it != j.end()) {
            Vector3 v;
            if (reader.ReadProperty(FieldTypeOf<Vector3>(), &v, *it, where, "position"))
                t.SetLocalPosition(v);
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            Quaternion q;
            if (reader.ReadProperty(FieldTypeOf<Quaternion>(), &q, *it, where, "rotation"))
                t.SetLocalRotation(q);
        }
        if (auto it = j.find("scale"); it != j.end()) {
            Vector3 v;
            if (reader.ReadProperty(FieldTypeOf<Vector3>(), &v, *it, where, "scale")) t.SetLocalScale(v);
        }
    }

    void ReadLayer(GameObject& go, const Json& value, const std::string& where) {
        if (value.is_number_integer()) {
            long long n = value.get<long long>();
            if (n >= 0 && n < Layers::kCount) {
                go.SetLayer(static_cast<int>(n));
                return;
            }
            Error(where, "layer " + Describe(value) + " is out of range: layers are 0 to 31");
            return;
        }
        if (value.is_string()) {
            int layer = Layers::NameToLayer(value.get<std::string>());
            if (layer >= 0) {
                go.SetLayer(layer);
                return;
            }
            std::vector<std::string> names;
            for (std::string_view n : Layers::Names())
                names.emplace_back(n);
            Error(where, "unknown layer " + Describe(value) + DidYouMean(value.get<std::string>(), names) +
                             ": use one of " + LayerChoices() + " or a number 0 to 31 (layers are named in " +
                             "engine/data/Layers.cpp)");
            return;
        }
        Error(where, "\"layer\" must be a layer name or a number 0 to 31, got " + Describe(value));
    }

    // "component Text", or "component Text#1" for the second of its class on the object.
    static std::string ComponentPlace(const GameObject& go, const Component& c) {
        int nth = 0;
        for (const auto& other : go.components()) {
            if (other.get() == &c) break;
            if (c.type().IsInstance(other.get())) ++nth;
        }
        return ", component " + c.type().name() + (nth > 0 ? "#" + std::to_string(nth) : std::string());
    }

    // The component class an entry names, or nullptr (reported).
    const TypeInfo* ComponentType(const Json& typeValue, const std::string& where) {
        if (!typeValue.is_string() || typeValue.get<std::string>().empty()) {
            Error(where,
                  "a component needs \"type\": the name of a component class, got " + Describe(typeValue));
            return nullptr;
        }
        const std::string name = typeValue.get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (type == nullptr || !type->registered()) {
            Error(where,
                  "unknown component type '" + name + "'" + DidYouMean(name, CreatableComponentNames()));
            return nullptr;
        }
        if (name == "Transform") {
            Error(where,
                  "Transform is not listed in files: every object has one; set \"position\", "
                  "\"rotation\" and \"scale\" on the object instead");
            return nullptr;
        }
        if (!type->isComponent()) {
            Error(where,
                  "'" + name + "' is not a component type" +
                      (type->isAsset() ? std::string(" (it is an asset kind: define it in a library file)")
                                       : std::string()) +
                      DidYouMean(name, CreatableComponentNames()));
            return nullptr;
        }
        if (!type->canCreate()) {
            Error(where, "component type '" + name +
                             "' cannot be created: it is abstract or has no default "
                             "constructor; use one of its concrete subclasses");
            return nullptr;
        }
        return type;
    }

    void AddComponent(GameObject& go, const Json& entry, const std::string& where) {
        if (!entry.is_object()) {
            Error(where, "a component must be { \"type\": ..., \"fields\": {...} }, got " + Describe(entry));
            return;
        }
        detail::CheckKeys(entry, kComponentKeys, where, "a component", errors);
        auto typeIt = entry.find("type");
        const TypeInfo* type = ComponentType(typeIt != entry.end() ? *typeIt : Json(), where);
        if (type == nullptr) return;
        Component* c = go.AddComponent(*type);
        if (c == nullptr) {
            Error(where, "component '" + type->name() + "' could not be made");
            return;
        }
        if (auto f = entry.find("fields"); f != entry.end())
            pending.push_back(Pending{c, type, &*f, where + ComponentPlace(go, *c)});
    }

    void ReadOverrides(GameObject& root, const Json& j, const std::string& where) {
        auto it = j.find("overrides");
        if (it == j.end()) return;
        if (!it->is_array()) {
            Error(where, "\"overrides\" must be an array, got " + Describe(*it));
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& o = (*it)[i];
            std::string here = where + ", overrides[" + std::to_string(i) + "]";
            if (!o.is_object()) {
                Error(here, "an override must be { \"path\", \"component\", \"index\", \"fields\" }, got " +
                                Describe(o));
                continue;
            }
            detail::CheckKeys(o, kOverrideKeys, here, "an override", errors);
            std::string path;
            if (auto p = o.find("path"); p != o.end()) {
                if (!p->is_string()) {
                    Error(here,
                          "\"path\" must be a string (\"\" for the instance root), got " + Describe(*p));
                    continue;
                }
                path = p->get<std::string>();
            }
            GameObject* target = &root;
            if (!path.empty() && path.front() == '/') {
                Error(here, "override path '" + path +
                                "': paths of overrides start at the instance root: write '" + path.substr(1) +
                                "'");
                continue;
            }
            if (!path.empty()) {
                std::string problem;
                target = Walk(ChildrenOf(root), root.path(), path, false, problem);
                if (target == nullptr) {
                    Error(here, "override path '" + path + "': " + problem);
                    continue;
                }
            }
            auto comp = o.find("component");
            if (comp == o.end()) {
                Error(here, "an override needs \"component\": the class whose fields it sets");
                continue;
            }
            const TypeInfo* type = ComponentType(*comp, here);
            if (type == nullptr) continue;
            int index = 0;
            if (auto ix = o.find("index"); ix != o.end()) {
                if (!ix->is_number_integer() || ix->get<long long>() < 0 || ix->get<long long>() > 1000) {
                    Error(here, "\"index\" must be a number from 0, got " + Describe(*ix));
                    continue;
                }
                index = static_cast<int>(ix->get<long long>());
            }
            Component* c = target->GetComponent(*type, index);
            if (c == nullptr) {
                Error(here, "component '" + type->name() + "'" +
                                (index > 0 ? " #" + std::to_string(index) : std::string()) +
                                " not found on '" + target->path() + "': the override has nothing to change");
                continue;
            }
            auto f = o.find("fields");
            if (f == o.end()) continue;
            pending.push_back(Pending{c, type, &*f, At(*target) + ComponentPlace(*target, *c)});
        }
    }

    // ---- paths ----

    // Follows names separated by '/' from `level`; nullptr with the reason when it fails.
    GameObject* Walk(std::vector<GameObject*> level, std::string base, std::string_view path, bool fromTop,
                     std::string& problem) {
        GameObject* current = nullptr;
        std::size_t start = 0;
        while (true) {
            std::size_t slash = path.find('/', start);
            std::string_view name =
                path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
            if (name.empty()) {
                problem = "the path has an empty name in it";
                return nullptr;
            }
            std::vector<std::size_t> matches;
            for (std::size_t i = 0; i < level.size(); ++i)
                if (level[i]->name() == name) matches.push_back(i);
            std::string under = current == nullptr && fromTop ? std::string("at the top of the file")
                                                              : "under '" + base + "'";
            if (matches.empty()) {
                problem = "no object '" + std::string(name) + "' " + under + DidYouMean(name, NamesOf(level));
                return nullptr;
            }
            if (matches.size() > 1) {
                problem = "ambiguous: " +
                          std::string(current == nullptr && fromTop ? "root objects " : "children ") +
                          std::to_string(matches[0]) + " and " + std::to_string(matches[1]) + " " + under +
                          " are both named '" + std::string(name) + "': rename one";
                return nullptr;
            }
            current = level[matches[0]];
            base = current->path();
            if (slash == std::string_view::npos) return current;
            level = ChildrenOf(*current);
            start = slash + 1;
        }
    }

    std::string Resolve(const std::string& text, const TypeInfo& target, Object*& out) override {
        if (text.front() == '/') {
            std::string path = text.substr(1);
            int nth = 0;
            std::size_t hash = path.rfind('#');
            if (hash != std::string::npos && hash + 1 < path.size() &&
                path.find('/', hash) == std::string::npos &&
                std::all_of(path.begin() + static_cast<long>(hash) + 1, path.end(),
                            [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; })) {
                std::string digits = path.substr(hash + 1);
                if (digits.size() > 4) return "'" + text + "': component number " + digits + " is too large";
                nth = std::stoi(digits);
                path.resize(hash);
            }
            std::string problem;
            GameObject* go = Walk(roots, "", path, true, problem);
            if (go == nullptr) return "'" + text + "' resolves to nothing: " + problem;
            return FromObject(*go, target, nth, "'" + go->path() + "'", out);
        }
        if (Asset* a = assets.Find(text)) {
            if (!target.IsInstance(a)) {
                return "asset '" + text + "' is a " + KindOf(*a) + ", not a " + target.name() +
                       ": point the field at a " + target.name() + " asset";
            }
            out = a;
            return {};
        }
        if (target.isAsset()) {
            if (assets.HasPrefab(text))
                return "'" + text + "' is a prefab, not a " + target.name() + " asset";
            return "missing asset '" + text + "': no " + target.name() +
                   " of that id is defined in the asset library (library/*.json)";
        }
        if (!stack->empty() && stack->back() == text && !roots.empty()) {
            // A prefab naming itself means its own root: each copy then refers to itself.
            return FromObject(*roots.front(), target, 0, "prefab '" + text + "'", out);
        }
        if (assets.HasPrefab(text) || text.rfind("prefabs/", 0) == 0) {
            std::string problem;
            GameObject* root = FindPrefab(text, problem);
            if (root == nullptr) return problem;
            return FromObject(*root, target, 0, "prefab '" + text + "'", out);
        }
        return "missing asset '" + text +
               "': no asset or prefab has that id (paths into the file start with '/')";
    }

    static std::string FromObject(GameObject& go, const TypeInfo& target, int nth, const std::string& what,
                                  Object*& out) {
        if (&target == &TypeOf<GameObject>() || &target == &TypeOf<Object>()) {
            if (nth > 0)
                return what + ": '#" + std::to_string(nth) +
                       "' picks a component, but the field takes the object";
            out = &go;
            return {};
        }
        if (&target == &TypeOf<Transform>()) {
            out = &go.transform();
            return {};
        }
        if (target.isComponent()) {
            Component* c = go.GetComponent(target, nth);
            if (c != nullptr) {
                out = c;
                return {};
            }
            if (nth > 0 && go.GetComponent(target, 0) != nullptr) {
                int count = 0;
                while (go.GetComponent(target, count) != nullptr)
                    ++count;
                return what + " has " + std::to_string(count) + " component(s) '" + target.name() +
                       "', so #" + std::to_string(nth) + " does not exist (#0 is the first)";
            }
            return "component '" + target.name() + "' not found on " + what +
                   ": add it or point the field at another object";
        }
        if (target.isAsset())
            return what + " is an object, but the field takes a " + target.name() + " asset id";
        return what + " cannot be stored in a reference to " + target.name();
    }

    // ---- finishing ----

    void SetFields() {
        for (const Pending& p : pending)
            reader.ReadFields(*p.type, p.component, *p.fields, p.where);
    }

    void ValidateAll() {
        for (GameObject* root : roots)
            ValidateTree(*root);
    }

    void ValidateTree(GameObject& go) {
        for (const auto& c : go.components()) {
            if (c.get() == &go.transform()) continue;
            std::vector<std::string> problems;
            try {
                c->Validate(problems);
            } catch (const std::exception& e) {
                problems.push_back(std::string("validation failed: ") + e.what());
            }
            for (const std::string& p : problems)
                Error(At(go) + ComponentPlace(go, *c), p);
        }
        for (Transform* child : go.transform().children())
            ValidateTree(child->gameObject());
    }

    void DiscardAll() {
        for (GameObject* r : roots)
            world.DiscardTemplate(*r);
        roots.clear();
    }

    bool Finish(std::size_t errorsBefore) {
        // Fields are read even after structural problems: theirs belong in the same report.
        try {
            SetFields();
            ValidateAll();
        } catch (const std::exception& e) {
            errors.Add(file + ": loading stopped: " + e.what());
        }
        if (errors.size() != errorsBefore) {
            DiscardAll();
            return false;
        }
        return true;
    }
};

SceneLoader::SceneLoader(World& world, AssetRegistry& assets, std::string file, LoadErrors& errors,
                         std::vector<std::string>* prefabStack)
    : impl_(std::make_unique<Impl>(world, assets, std::move(file), errors, prefabStack)) {}

SceneLoader::~SceneLoader() = default;

std::optional<std::vector<GameObject*>> SceneLoader::LoadScene(std::string_view text) {
    Impl& m = *impl_;
    std::size_t before = m.errors.size();
    if (!m.Parse(text)) return std::nullopt;
    if (!m.doc.is_object() || !m.doc.contains("objects") || !m.doc["objects"].is_array()) {
        m.errors.Add(m.file + ": a scene file must be { \"objects\": [ ... ] }, got " + Describe(m.doc));
        return std::nullopt;
    }
    detail::CheckKeys(m.doc, {"objects"}, m.file, "a scene file", m.errors);
    try {
        const Json& objects = m.doc["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
            m.BuildObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
    } catch (const std::exception& e) {
        // A component's constructor, say; the file is refused like any other problem.
        m.errors.Add(m.file + ": loading stopped: " + e.what());
        m.DiscardAll();
        return std::nullopt;
    }
    if (!m.Finish(before)) return std::nullopt;
    return m.roots;
}

GameObject* SceneLoader::LoadPrefab(std::string_view text) {
    Impl& m = *impl_;
    std::size_t before = m.errors.size();
    if (!m.Parse(text)) return nullptr;
    if (!m.doc.is_object() || !m.doc.contains("object") || !m.doc["object"].is_object()) {
        m.errors.Add(m.file + ": a prefab file must be { \"object\": { ... } }, got " + Describe(m.doc));
        return nullptr;
    }
    detail::CheckKeys(m.doc, {"object"}, m.file, "a prefab file", m.errors);
    try {
        m.BuildObject(m.doc["object"], nullptr, "object");
    } catch (const std::exception& e) {
        m.errors.Add(m.file + ": loading stopped: " + e.what());
        m.DiscardAll();
        return nullptr;
    }
    if (!m.Finish(before)) return nullptr;
    return m.roots.empty() ? nullptr : m.roots.front();
}

}  // namespace ff
