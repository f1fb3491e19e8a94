#include "engine/data/AssetRegistry.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/detail/FieldReader.h"

namespace ff {

using detail::Describe;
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
    std::error_code ec;
    std::filesystem::path dir = root_ / "library";
    if (!std::filesystem::is_directory(dir, ec)) return {};
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> unreadable;
    std::vector<LibraryText> files;
    for (const auto& p : paths) {
        LibraryText f{"library/" + p.filename().string(), {}};
        if (detail::ReadTextFile(p, f.text)) {
            files.push_back(std::move(f));
        } else {
            unreadable.push_back(f.label + ": the file cannot be read");
        }
    }
    std::vector<std::string> errors = ReadLibraries(files);
    errors.insert(errors.begin(), unreadable.begin(), unreadable.end());
    for (const std::string& e : errors)
        world_.log().Error(e);
    return errors;
}

std::vector<std::string> AssetRegistry::AddLibraryText(const std::string& fileLabel, std::string_view json) {
    std::vector<std::string> errors = ReadLibraries({LibraryText{fileLabel, std::string(json)}});
    for (const std::string& e : errors)
        world_.log().Error(e);
    return errors;
}

namespace {
// The assets an asset's fields refer to, arrays and records included.
void CollectAssets(const FieldType& type, void* value, std::vector<Asset*>& out) {
    switch (type.kind) {
        case FieldKind::Reference:
            if (auto* a = dynamic_cast<Asset*>(type.getRef(value))) out.push_back(a);
            break;
        case FieldKind::Array:
            for (std::size_t i = 0, n = type.size(value); i < n; ++i)
                CollectAssets(*type.element, type.at(value, i), out);
            break;
        case FieldKind::Struct:
            type.target->ForEachField(
                [&](const FieldInfo& f, const TypeInfo&) { CollectAssets(*f.type, f.address(value), out); });
            break;
        default:
            break;
    }
}
}  // namespace

std::vector<std::string> AssetRegistry::ReadLibraries(const std::vector<LibraryText>& files) {
    LoadErrors errors;
    enum class Stage { Pending, Preparing, Done, Failed };
    struct Made {
        Asset* asset;
        const TypeInfo* type;
        const Json* fields;
        std::string where;
        bool fieldsOk = true;
        Stage stage = Stage::Pending;
    };
    std::vector<Made> made;
    std::vector<Json> docs;
    docs.reserve(files.size());  // `made` points into them

    for (const LibraryText& lib : files) {
        const std::string& file = lib.label;
        std::optional<Json> doc = detail::ParseJson(lib.text, file, errors);
        if (!doc) continue;
        if (!doc->is_object() || !doc->contains("assets") || !(*doc)["assets"].is_array()) {
            errors.Add(file + ": a library file must be { \"assets\": [ ... ] }, got " + Describe(*doc));
            continue;
        }
        detail::CheckKeys(*doc, {"assets"}, file, "a library file", errors);
        const Json& list = docs.emplace_back(std::move(*doc))["assets"];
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
            const std::string idText = id->get<std::string>();
            where = file + ": asset '" + idText + "'";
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
                errors.Add(where + ": '" + kindName +
                           "' is not an asset kind (it does not derive from Asset)" +
                           DidYouMean(kindName, CreatableAssetKinds()));
                continue;
            }
            std::unique_ptr<Asset> asset = type->CreateAsset();
            if (!asset) {
                errors.Add(where + ": asset kind '" + kindName + "' cannot be created: it is abstract");
                continue;
            }
            if (auto existing = assets_.find(idText); existing != assets_.end()) {
                errors.Add(where + ": asset '" + idText + "' is defined twice: in " +
                           existing->second.origin + " and in " + file + "; give one of them another id");
                continue;
            }
            asset->SetId(idText);
            type->LabelReferences(asset.get());
            Asset* raw = asset.get();
            assets_.emplace(idText, Owned{std::move(asset), file});
            auto f = e.find("fields");
            made.push_back(Made{raw, type, f != e.end() ? &*f : nullptr, where});
        }
    }

    // Fields once every asset of the batch exists, so they may refer to each other in any order.
    LibraryRefs refs(*this, errors);
    detail::FieldReader reader(errors, refs);
    std::map<const Asset*, std::size_t> index;
    for (std::size_t i = 0; i < made.size(); ++i) {
        Made& m = made[i];
        index[m.asset] = i;
        if (m.fields == nullptr) continue;
        std::size_t before = errors.size();
        reader.ReadFields(*m.type, m.asset, *m.fields, m.where);
        m.fieldsOk = errors.size() == before;
    }

    // Prepared after the assets they refer to, which may be needed to build them; an asset
    // whose parts have problems is refused too.
    std::function<bool(std::size_t)> prepare = [&](std::size_t i) -> bool {
        Made& m = made[i];
        if (m.stage == Stage::Done || m.stage == Stage::Preparing) return true;  // a loop: any order
        if (m.stage == Stage::Failed) return false;
        if (!m.fieldsOk) {
            m.stage = Stage::Failed;
            return false;
        }
        m.stage = Stage::Preparing;
        std::vector<Asset*> parts;
        m.type->ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
            CollectAssets(*f.type, f.address(owner.Cast(m.asset)), parts);
        });
        for (Asset* part : parts) {
            auto it = index.find(part);
            if (it == index.end() || it->second == i || prepare(it->second)) continue;
            errors.Add(m.where + ": it uses asset '" + part->id() + "', which has errors");
            m.stage = Stage::Failed;
            return false;
        }
        std::string problem;
        try {
            problem = m.asset->Prepare();
        } catch (const std::exception& ex) {
            problem = ex.what();
        }
        if (!problem.empty()) {
            errors.Add(m.where + ": " + problem);
            m.stage = Stage::Failed;
            return false;
        }
        m.stage = Stage::Done;
        return true;
    };
    for (std::size_t i = 0; i < made.size(); ++i)
        prepare(i);
    for (const Made& m : made)
        if (m.stage == Stage::Failed) assets_.erase(m.asset->id());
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
