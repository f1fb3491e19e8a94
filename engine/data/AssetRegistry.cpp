/*
 * Keeps assets by id and prefab templates by id, and builds both from JSON text or files under a
 * root folder. Library text goes through one batch reader that creates the assets, then fills in
 * their fields, then prepares them in dependency order, and drops those that failed. Prefabs are
 * built on first request and remembered as loaded or failed; the entry's state also reveals a
 * prefab that is asked for while it is still being read. The two halves meet in the reference
 * resolver, which can load a prefab in the middle of reading an asset's fields. Problems are
 * collected as lines of text and logged by the public entry points, so one bad asset does not stop
 * the rest.
 */
#include "engine/data/AssetRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/detail/FieldReader.h"
#include "engine/data/detail/LoadPlan.h"

namespace ff {

using detail::Describe;
using detail::Json;

namespace {

const std::vector<std::string> kAssetKeys = {"id", "kind", "fields"};

// Finds out whether a kind can be made by making one and throwing it away, so this is kept for the
// error paths that suggest a name. Sorting makes the suggestions independent of registry order.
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

    // Returns an empty string on success and the problem otherwise; `out` is set only on success.
    // `text` must not be empty, since its first character is read straight away. Assets are looked
    // up before prefabs, so an asset of the wrong type is an error even if a prefab has the same
    // id.
    std::string Resolve(const std::string& text, const TypeInfo& target, Object*& out) override {
        if (text.front() == '/') return "assets cannot point at objects by path: give an asset or prefab id";
        if (Asset* a = assets_.Find(text)) {
            if (!target.IsInstance(a)) return "asset '" + text + "' is not a " + target.name();
            out = a;
            return {};
        }
        // A field that wants an asset never triggers a prefab load; it falls through to the
        // missing asset message.
        if (!target.isAsset() && assets_.HasPrefab(text)) {
            // A fresh chain starts the depth count again here, but a prefab that is already being
            // read is still caught, because that is recorded in the registry's entry and not in
            // the chain. Such a loop comes back with a null root.
            LoadChain chain;
            AssetRegistry::PrefabResult r = assets_.LoadPrefab(text, errors_, chain);
            if (r.root == nullptr) return "prefab '" + text + "' cannot be used (see the errors above)";
            // What the field receives depends on its type: the root object itself, its transform,
            // or the first matching component that the root gives for that type. Children of the
            // root are not searched.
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

AssetRegistry::AssetRegistry(World& world)
    : world_(world), plans_(std::make_unique<detail::PrefabPlans>(*this)) {}

// Prefab templates belong to the world's object table, which frees them itself.
AssetRegistry::~AssetRegistry() = default;

// Changes only where later reads look; assets and prefabs already held stay as they are.
void AssetRegistry::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
}

std::vector<std::string> AssetRegistry::LoadLibraries() {
    std::error_code ec;
    std::filesystem::path dir = root_ / "library";
    // A project without a library folder is not an error: there is simply nothing to load.
    if (!std::filesystem::is_directory(dir, ec)) return {};
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting fixes which file comes first, and so which
    // definition is kept when two files use the same id.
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
    // All the files go in as one batch, so an asset in the first file may refer to one in the
    // last.
    std::vector<std::string> errors = ReadLibraries(files);
    errors.insert(errors.begin(), unreadable.begin(), unreadable.end());
    for (const std::string& e : errors)
        world_.log().Error(e);
    return errors;
}

// The text is a batch of its own: its assets may refer to each other and to assets already held,
// but not to ones added later.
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
            // A null reference, or one to a prefab's object or component, fails the cast and is
            // skipped.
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

// Works in three passes: make the assets, read their fields, prepare them. New assets enter the
// table during the first pass so that the second can find them by id, and those that failed leave
// it at the end. Returns the error lines without logging them; the callers do that.
std::vector<std::string> AssetRegistry::ReadLibraries(const std::vector<LibraryText>& files) {
    LoadErrors errors;
    enum class Stage { Pending, Preparing, Done, Failed };
    // Working record for one new asset. The table owns the asset, and `fields` points into a
    // document in `docs`, so neither may go away before the passes are over.
    struct Made {
        Asset* asset;
        const TypeInfo* type;
        const Json* fields;
        std::string where;
        bool fieldsOk = true;
        Stage stage = Stage::Pending;
    };
    std::vector<Made> made;
    std::vector<detail::JsonDocument> docs;
    docs.reserve(files.size());  // `made` points into them

    for (const LibraryText& lib : files) {
        const std::string& file = lib.label;
        std::optional<detail::JsonDocument> doc = detail::ParseJson(lib.text, file, errors);
        if (!doc) continue;
        // Each file adds at most one document, so the space reserved above is never outgrown and
        // the pointers into earlier documents stay good.
        const Json& root = docs.emplace_back(std::move(*doc)).root();
        const Json* assets = root.Find("assets");
        if (assets == nullptr || !assets->isArray()) {
            errors.Add(file + ": a library file must be { \"assets\": [ ... ] }, got " + Describe(root));
            continue;
        }
        detail::CheckKeys(root, {"assets"}, file, "a library file", errors);
        const Json& list = *assets;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            std::string where = file + ": assets[" + std::to_string(i) + "]";
            if (!e.isObject()) {
                errors.Add(where + ": an asset must be { \"id\", \"kind\", \"fields\" }, got " + Describe(e));
                continue;
            }
            const Json* id = e.Find("id");
            if (id == nullptr || !id->isString() || id->text().empty()) {
                errors.Add(where + ": an asset needs an \"id\" (a non-empty string)");
                continue;
            }
            const std::string idText = id->asString();
            where = file + ": asset '" + idText + "'";
            // Reading goes on whatever this reports: errors added here come before the count taken
            // in the field pass, so they do not make the asset fail.
            detail::CheckKeys(e, kAssetKeys, where, "an asset", errors);
            const Json* kind = e.Find("kind");
            if (kind == nullptr || !kind->isString()) {
                errors.Add(where + ": an asset needs a \"kind\": the name of an asset class");
                continue;
            }
            const std::string kindName = kind->asString();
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
            // The table also holds assets from earlier batches and from code, so a clash with
            // those is caught too. The first definition stays and the new object is destroyed.
            if (auto existing = assets_.find(idText); existing != assets_.end()) {
                errors.Add(where + ": asset '" + idText + "' is defined twice: in " +
                           existing->second.origin + " and in " + file + "; give one of them another id");
                continue;
            }
            asset->SetId(idText);
            type->LabelReferences(asset.get());
            Asset* raw = asset.get();
            assets_.emplace(idText, Owned{std::move(asset), file});
            made.push_back(Made{raw, type, e.Find("fields"), where});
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
        // The resolver writes to this same error list, so errors from a prefab loaded on behalf of
        // a field count against the asset as well.
        std::size_t before = errors.size();
        reader.ReadFields(*m.type, m.asset, *m.fields, m.where);
        m.fieldsOk = errors.size() == before;
    }

    // Prepared after the assets they refer to, which may be needed to build them; an asset
    // whose parts have problems is refused too. Depth first without recursion: a line of
    // assets each using the next is as long as the files make it.
    struct Frame {
        // `at` and `parts` are indexes into `made`; `next` is the part to open next, so the one
        // opened last is `parts[next - 1]`.
        std::size_t at;
        std::vector<std::size_t> parts;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    auto open = [&](std::size_t i) {
        Made& m = made[i];
        if (m.stage != Stage::Pending) return;  // done, failed, or a loop: any order
        if (!m.fieldsOk) {
            m.stage = Stage::Failed;
            return;
        }
        m.stage = Stage::Preparing;
        std::vector<Asset*> parts;
        m.type->ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
            CollectAssets(*f.type, f.address(owner.Cast(m.asset)), parts);
        });
        Frame frame{i, {}};
        for (Asset* part : parts)
            if (auto it = index.find(part); it != index.end() && it->second != i) frame.parts.push_back(it->second);
        stack.push_back(std::move(frame));
    };
    // If A uses B and B uses C, opening A stacks A, B, C, and they are prepared as C, B, A. If A
    // and B use each other, B finds A already Preparing, does not wait for it, and is prepared
    // first.
    for (std::size_t first = 0; first < made.size(); ++first) {
        open(first);
        while (!stack.empty()) {
            Frame& f = stack.back();
            Made& m = made[f.at];
            // By the time this frame is on top again, the part it opened last has been dealt with.
            // A failed part fails its user without calling Prepare, and that passes on up the
            // stack. Parts not yet opened are reached later by the outer loop.
            if (f.next > 0 && made[f.parts[f.next - 1]].stage == Stage::Failed) {
                errors.Add(m.where + ": it uses asset '" + made[f.parts[f.next - 1]].asset->id() +
                           "', which has errors");
                m.stage = Stage::Failed;
                stack.pop_back();
                continue;
            }
            if (f.next < f.parts.size()) {
                open(f.parts[f.next++]);  // `f` may move: look again next round
                continue;
            }
            std::string problem;
            // A standard exception counts as this asset's problem, so the rest of the batch still
            // gets its turn.
            try {
                problem = m.asset->Prepare();
            } catch (const std::exception& ex) {
                problem = ex.what();
            }
            if (!problem.empty()) errors.Add(m.where + ": " + problem);
            m.stage = problem.empty() ? Stage::Done : Stage::Failed;
            stack.pop_back();
        }
    }
    // Failed assets are erased only now because the messages above still read their ids, and
    // erasing destroys them.
    for (const Made& m : made)
        if (m.stage == Stage::Failed) assets_.erase(m.asset->id());
    return errors.lines();
}

// The pointer remains owned by the registry. While a batch is being read, this also finds its
// assets whose fields are not filled in yet.
Asset* AssetRegistry::Find(std::string_view id) const {
    auto it = assets_.find(id);
    return it == assets_.end() ? nullptr : it->second.asset.get();
}

// Takes ownership whatever happens: a refused asset is destroyed and null is returned. Prepare is
// not called here, unlike for assets read from a library.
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
    // The `<=` lets a trailing slash be seen: for "a/" the second round starts at 2, the length,
    // finds an empty part and refuses the name. "a//b" is refused the same way, while "prefabs/a"
    // passes.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        // The cast keeps bytes above 0x7F, as in UTF-8 names, from turning negative where char is
        // signed and being refused as control characters.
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

// Text added in code may use any id. For files the id must start with "prefabs/" and pass the name
// check before the disk is touched.
bool AssetRegistry::HasPrefab(const std::string& id) const {
    if (inlinePrefabs_.count(id) != 0) return true;
    if (id.rfind("prefabs/", 0) != 0 || !IsSafeRelativeName(id)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / PrefabFileLabel(id), ec);
}

// Templates that are already loaded are kept, even if they would be too deep under the new limits.
void AssetRegistry::SetLoadLimits(const LoadLimits& limits) {
    limits_ = limits;
    plans_->Forget();  // they were worked out against the old depth
}

bool AssetRegistry::PrefabLoaded(const std::string& id) const {
    auto it = prefabs_.find(id);
    return it != prefabs_.end() && it->second.state == PrefabEntry::State::Loaded;
}

// Text added in code wins over a file of the same id.
bool AssetRegistry::PrefabText(const std::string& id, std::string& out) const {
    if (auto it = inlinePrefabs_.find(id); it != inlinePrefabs_.end()) {
        out = it->second;
        return true;
    }
    return HasPrefab(id) && detail::ReadTextFile(root_ / PrefabFileLabel(id), out);
}

// Replaces any earlier text for the id. The old template, or a remembered failure, is dropped so
// that the next request builds from the new text.
void AssetRegistry::AddPrefabText(const std::string& id, std::string json) {
    inlinePrefabs_[id] = std::move(json);
    plans_->Forget();
    if (auto it = prefabs_.find(id); it != prefabs_.end()) {
        // LoadPrefab holds a reference to this entry while it reads, so erasing it here would
        // leave that reference dangling.
        if (it->second.state == PrefabEntry::State::Reading) return;  // asked while it is read: keep it
        if (it->second.root != nullptr) world_.DiscardTemplate(*it->second.root);
        prefabs_.erase(it);
    }
}

// A loaded prefab is returned as it is, and a failed one repeats its stored errors without being
// read again. The chain lists the prefabs being read around this one: with a depth limit of 2 and
// two already in it, a third is TooDeep. A negative limit counts as 0, which refuses them all.
AssetRegistry::PrefabResult AssetRegistry::LoadPrefab(const std::string& id, LoadErrors& errors,
                                                      LoadChain& chain) {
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
    if (!PrefabText(id, text)) return {nullptr, PrefabStatus::Missing};
    // Instances are checked before anything is built; this holds for prefabs that fields
    // name, which open one inside the other as they are set.
    if (chain.prefabs.size() >= static_cast<std::size_t>(std::max(limits_.prefabDepth, 0)))
        return {nullptr, PrefabStatus::TooDeep};
    // The entry is made only after the Missing and TooDeep exits, so those results are not
    // remembered and a later request tries again.
    PrefabEntry& entry = prefabs_[id];  // std::map: stays put while nested prefabs are added
    entry.state = PrefabEntry::State::Reading;
    chain.prefabs.push_back(id);
    // Errors are gathered separately so that the entry can store just this prefab's own, and not
    // what the caller had collected before.
    LoadErrors own;
    GameObject* root = nullptr;
    {
        SceneLoader loader(world_, *this, PrefabFileLabel(id), own, &chain);
        root = loader.LoadPrefab(text);
    }
    chain.prefabs.pop_back();
    // Must come before `own` is moved into the entry below. A prefab that yields a root counts as
    // loaded even if errors were reported on the way.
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

// For callers outside a load: it starts a new chain, logs whatever went wrong and returns null if
// there is no usable root.
GameObject* AssetRegistry::Prefab(const std::string& id) {
    LoadErrors errors;
    LoadChain chain;
    PrefabResult r = LoadPrefab(id, errors, chain);
    // LoadPrefab adds no line of its own for a missing prefab, so the message is written here.
    if (r.status == PrefabStatus::Missing)
        errors.Add("unknown prefab '" + id + "': there is no " + PrefabFileLabel(id) +
                   " in the asset folder");
    for (const std::string& line : errors.lines())
        world_.log().Error(line);
    return r.root;
}

}  // namespace ff
