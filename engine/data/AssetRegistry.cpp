#include "engine/data/AssetRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/detail/FieldReader.h"

namespace ff {

using detail::Describe;
using detail::DidYouMean;
using detail::Json;

namespace {

const std::vector<std::string> kAssetKeys = {"id", "kind", "fields"};

std::vector<std::string> CreatableAssetKinds() {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::Instance().All())
        if (t->isAsset() && t->CreateAsset() != nullptr) names.push_back(t->name());
    std::sort(names.begin(), names.end());
    return names;
}

// Asset definitions refer to other assets (and prefabs) by id; they have no objects to point at.
class LibraryRefs : public detail::RefResolver {
public:
    LibraryRefs(AssetRegistry& assets, LoadErrors& errors) : assets_(assets), errors_(errors) {}

    std::string Resolve(const std::string& text, const TypeInfo& target, Object*& out) override {
        if (text.front() == '/') return "assets cannot point at objects by path: give an asset or prefab id";
        if (Asset* a = assets_.Find(text)) {
            if (!target.IsInstance(a)) return "asset '" + text + "' is not a " + target.name();
            out = a;
            return {};
        }
        if (!target.isAsset() && assets_.HasPrefab(text)) {
            std::vector<std::string> stack;
            AssetRegistry::PrefabResult r = assets_.LoadPrefab(text, errors_, stack);
            if (r.root == nullptr) return "prefab '" + text + "' cannot be used (see the errors above)";
            if (&target == &TypeOf<GameObject>() || &target == &TypeOf<Object>()) {
                out = r.root;
            } else if (&target == &TypeOf<Transform>()) {
                out = &r.root->transform();
            } else if (target.isComponent() && r.root->GetComponent(target) != nullptr) {
                out = r.root->GetComponent(target);
            } else {
                return "prefab '" + text + "' has no " + target.name() + " on its root";
            }
            return {};
        }
        return "missing asset '" + text + "': no " + target.name() + " of that id is defined";
    }

private:
    AssetRegistry& assets_;
    LoadErrors& errors_;
};

}  // namespace

AssetRegistry::AssetRegistry(World& world) : world_(world) {}

// Prefab templates belong to the world's object table, which frees them itself.
AssetRegistry::~AssetRegistry() = default;

void AssetRegistry::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
}

std::vector<std::string> AssetRegistry::LoadLibraries() {
    std::vector<std::string> all;
    std::error_code ec;
    std::filesystem::path dir = root_ / "library";
    if (!std::filesystem::is_directory(dir, ec)) return all;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string label = "library/" + f.filename().string();
        std::string text;
        std::vector<std::string> errors;
        if (!detail::ReadTextFile(f, text)) {
            errors.push_back(label + ": the file cannot be read");
            world_.log().Error(errors.back());
        } else {
            errors = AddLibraryText(label, text);
        }
        all.insert(all.end(), errors.begin(), errors.end());
    }
    return all;
}

std::vector<std::string> AssetRegistry::AddLibraryText(const std::string& fileLabel, std::string_view json) {
    std::vector<std::string> errors = ReadLibrary(fileLabel, json);
    for (const std::string& e : errors)
        world_.log().Error(e);
    return errors;
}

std::vector<std::string> AssetRegistry::ReadLibrary(const std::string& file, std::string_view text) {
    LoadErrors errors;
    std::optional<Json> doc = detail::ParseJson(text, file, errors);
    if (!doc) return errors.lines();
    if (!doc->is_object() || !doc->contains("assets") || !(*doc)["assets"].is_array()) {
        errors.Add(file + ": a library file must be { \"assets\": [ ... ] }, got " + Describe(*doc));
        return errors.lines();
    }
    detail::CheckKeys(*doc, {"assets"}, file, "a library file", errors);

    struct Made {
        Asset* asset;
        const TypeInfo* type;
        const Json* fields;
        std::string where;
        bool ok;
    };
    std::vector<Made> made;
    const Json& list = (*doc)["assets"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        std::string where = file + ": assets[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            errors.Add(where + ": an asset must be { \"id\", \"kind\", \"fields\" }, got " + Describe(e));
            continue;
        }
        auto id = e.find("id");
        if (id == e.end() || !id->is_string() || id->get<std::string>().empty()) {
            errors.Add(where + ": an asset needs an \"id\" (a non-empty string)");
            continue;
        }
        where = file + ": asset '" + id->get<std::string>() + "'";
        detail::CheckKeys(e, kAssetKeys, where, "an asset", errors);
        auto kind = e.find("kind");
        if (kind == e.end() || !kind->is_string()) {
            errors.Add(where + ": an asset needs a \"kind\": the name of an asset class");
            continue;
        }
        const std::string kindName = kind->get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(kindName);
        if (type == nullptr || !type->registered()) {
            errors.Add(where + ": unknown asset kind '" + kindName + "'" +
                       DidYouMean(kindName, CreatableAssetKinds()));
            continue;
        }
        if (!type->isAsset()) {
            errors.Add(where + ": '" + kindName + "' is not an asset kind (it does not derive from Asset)" +
                       DidYouMean(kindName, CreatableAssetKinds()));
            continue;
        }
        std::unique_ptr<Asset> asset = type->CreateAsset();
        if (!asset) {
            errors.Add(where + ": asset kind '" + kindName + "' cannot be created: it is abstract");
            continue;
        }
        const std::string idText = id->get<std::string>();
        if (auto existing = assets_.find(idText); existing != assets_.end()) {
            errors.Add(where + ": asset '" + idText + "' is defined twice: in " + existing->second.origin +
                       " and in " + file + "; give one of them another id");
            continue;
        }
        asset->SetId(idText);
        type->LabelReferences(asset.get());
        Asset* raw = asset.get();
        assets_.emplace(idText, Owned{std::move(asset), file});
        auto f = e.find("fields");
        made.push_back(Made{raw, type, f != e.end() ? &*f : nullptr, where, true});
    }

    // Fields after every asset of the file exists, so they may refer to each other in any order.
    LibraryRefs refs(*this, errors);
    detail::FieldReader reader(errors, refs);
    for (Made& m : made) {
        if (m.fields == nullptr) continue;
        std::size_t before = errors.size();
        reader.ReadFields(*m.type, m.asset, *m.fields, m.where);
        m.ok = errors.size() == before;
    }
    for (Made& m : made) {
        if (!m.ok) continue;
        std::string problem;
        try {
            problem = m.asset->Prepare();
        } catch (const std::exception& ex) {
            problem = ex.what();
        }
        if (!problem.empty()) {
            errors.Add(m.where + ": " + problem);
            m.ok = false;
        }
    }
    for (const Made& m : made)
        if (!m.ok) assets_.erase(m.asset->id());
    return errors.lines();
}

Asset* AssetRegistry::Find(std::string_view id) const {
    auto it = assets_.find(id);
    return it == assets_.end() ? nullptr : it->second.asset.get();
}

Asset* AssetRegistry::Add(std::unique_ptr<Asset> asset) {
    if (!asset) return nullptr;
    if (asset->id().empty()) {
        world_.log().Error("an asset made in code needs an id before it is added");
        return nullptr;
    }
    if (auto existing = assets_.find(asset->id()); existing != assets_.end()) {
        world_.log().Error("asset '" + asset->id() + "' is defined twice: in " + existing->second.origin +
                           " and in code; give one of them another id");
        return nullptr;
    }
    Asset* raw = asset.get();
    std::string id = raw->id();
    assets_.emplace(std::move(id), Owned{std::move(asset), "code"});
    return raw;
}

// ------------------------------------------------------------------------------ prefabs

bool AssetRegistry::IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string AssetRegistry::PrefabFileLabel(const std::string& id) {
    return id + ".json";
}

bool AssetRegistry::HasPrefab(const std::string& id) const {
    if (inlinePrefabs_.count(id) != 0) return true;
    if (id.rfind("prefabs/", 0) != 0 || !IsSafeRelativeName(id)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / PrefabFileLabel(id), ec);
}

void AssetRegistry::AddPrefabText(const std::string& id, std::string json) {
    inlinePrefabs_[id] = std::move(json);
    if (auto it = prefabs_.find(id); it != prefabs_.end()) {
        if (it->second.state == PrefabEntry::State::Reading) return;  // asked while it is read: keep it
        if (it->second.root != nullptr) world_.DiscardTemplate(*it->second.root);
        prefabs_.erase(it);
    }
}

AssetRegistry::PrefabResult AssetRegistry::LoadPrefab(const std::string& id, LoadErrors& errors,
                                                      std::vector<std::string>& stack) {
    if (auto it = prefabs_.find(id); it != prefabs_.end()) {
        PrefabEntry& e = it->second;
        switch (e.state) {
            case PrefabEntry::State::Loaded:
                return {e.root, PrefabStatus::Loaded};
            case PrefabEntry::State::Failed:
                errors.Append(e.errors);
                return {nullptr, PrefabStatus::Failed};
            case PrefabEntry::State::Reading:
                return {nullptr, PrefabStatus::Cycle};
            case PrefabEntry::State::Unread:
                break;
        }
    }
    std::string text;
    if (auto it = inlinePrefabs_.find(id); it != inlinePrefabs_.end()) {
        text = it->second;
    } else if (!HasPrefab(id) || !detail::ReadTextFile(root_ / PrefabFileLabel(id), text)) {
        return {nullptr, PrefabStatus::Missing};
    }
    PrefabEntry& entry = prefabs_[id];  // std::map: stays put while nested prefabs are added
    entry.state = PrefabEntry::State::Reading;
    stack.push_back(id);
    LoadErrors own;
    GameObject* root = nullptr;
    {
        SceneLoader loader(world_, *this, PrefabFileLabel(id), own, &stack);
        root = loader.LoadPrefab(text);
    }
    stack.pop_back();
    errors.Append(own);
    if (root == nullptr) {
        entry.state = PrefabEntry::State::Failed;
        entry.errors = std::move(own);
        return {nullptr, PrefabStatus::Failed};
    }
    entry.state = PrefabEntry::State::Loaded;
    entry.root = root;
    return {root, PrefabStatus::Loaded};
}

GameObject* AssetRegistry::Prefab(const std::string& id) {
    LoadErrors errors;
    std::vector<std::string> stack;
    PrefabResult r = LoadPrefab(id, errors, stack);
    if (r.status == PrefabStatus::Missing)
        errors.Add("unknown prefab '" + id + "': there is no " + PrefabFileLabel(id) +
                   " in the asset folder");
    for (const std::string& line : errors.lines())
        world_.log().Error(line);
    return r.root;
}

}  // namespace ff
