#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/LoadErrors.h"

namespace ff {

class GameObject;
class World;

namespace detail {
class PrefabPlans;
}

// How far one load may go (a scene, or a prefab asked for on its own, with every prefab file it
// reads): prefab instances nested in one another, counted across files, and the objects it
// builds, copies of prefabs and the prefabs' own templates included. A file that would pass
// either is refused, at the place where it does, before any of its objects is built.
struct LoadLimits {
    int prefabDepth = 16;
    std::size_t objects = 250000;
};

// What the files of one load share while it runs.
struct LoadChain {
    // The prefabs being read around the current file, innermost last: for cycles and depth.
    std::vector<std::string> prefabs;
    // Objects built so far, against LoadLimits::objects.
    std::size_t built = 0;
};

// The world's assets by id: those defined in the asset library files, those made in code, and
// the prefabs, which load on first use and are kept as templates for the world's life.
class AssetRegistry : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 850, "assets"};  // see World.h
    explicit AssetRegistry(World& world);
    ~AssetRegistry() override;

    // The asset folder every data path is relative to.
    void SetRoot(std::filesystem::path root);
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] World& world() const { return world_; }

    // Reads every library/*.json of the asset folder (in name order). Returns the problems,
    // which have also been logged; the assets without problems are kept.
    std::vector<std::string> LoadLibraries();
    // The same for one library file given as text; `fileLabel` names it in messages.
    std::vector<std::string> AddLibraryText(const std::string& fileLabel, std::string_view json);

    // nullptr when no asset has that id.
    [[nodiscard]] Asset* Find(std::string_view id) const;
    // nullptr when absent or of another kind.
    template <class T>
    [[nodiscard]] T* Get(std::string_view id) const {
        return dynamic_cast<T*>(Find(id));
    }
    // Registers an asset made in code. nullptr (logged) when its id is empty or taken.
    Asset* Add(std::unique_ptr<Asset> asset);

    // The template root of a prefab, read on first use; nullptr when it is missing or has
    // errors (logged).
    GameObject* Prefab(const std::string& id);
    // A prefab given as text (tests); replaces a file of the same id. A prefab already read
    // under this id is dropped, so copies made later use the new text.
    void AddPrefabText(const std::string& id, std::string json);
    // True when the id names an inline prefab or a prefab file that exists.
    [[nodiscard]] bool HasPrefab(const std::string& id) const;

    // The limits every load of this world keeps to (engine/data/README.md).
    void SetLoadLimits(const LoadLimits& limits);
    [[nodiscard]] const LoadLimits& loadLimits() const { return limits_; }

    // ---- for the loader ----
    enum class PrefabStatus { Loaded, Missing, Failed, Cycle, TooDeep };
    struct PrefabResult {
        GameObject* root = nullptr;
        PrefabStatus status = PrefabStatus::Missing;
    };
    // Loads (or finds) a prefab while another file is being read. `chain` holds the prefabs
    // being read around this one, to catch a prefab that contains itself or is nested too
    // deep, and counts the objects the load has built. Problems inside the prefab's own file
    // go to `errors`; the caller reports Missing, Failed, Cycle and TooDeep at its own place.
    PrefabResult LoadPrefab(const std::string& id, LoadErrors& errors, LoadChain& chain);
    // True when the prefab's template exists already (a load that uses it builds only copies).
    [[nodiscard]] bool PrefabLoaded(const std::string& id) const;
    // The text of a prefab (inline or its file); false when there is none.
    bool PrefabText(const std::string& id, std::string& out) const;
    // What the loader knows of prefab files before it builds them (engine/data/detail).
    [[nodiscard]] detail::PrefabPlans& plans() { return *plans_; }
    // "prefabs/Coin" -> "prefabs/Coin.json"
    [[nodiscard]] static std::string PrefabFileLabel(const std::string& id);
    // Ids are turned into file paths, so they must stay inside the asset folder.
    [[nodiscard]] static bool IsSafeRelativeName(std::string_view name);

private:
    struct PrefabEntry {
        enum class State { Unread, Reading, Loaded, Failed } state = State::Unread;
        GameObject* root = nullptr;
        LoadErrors errors;  // kept so each later use reports them again
    };
    struct Owned {
        std::unique_ptr<Asset> asset;
        std::string origin;  // the file it was defined in, or "code"
    };

    struct LibraryText {
        std::string label;
        std::string text;
    };
    // All files as one batch, so assets may refer to assets of any other file of it.
    std::vector<std::string> ReadLibraries(const std::vector<LibraryText>& files);

    World& world_;
    std::filesystem::path root_;
    std::map<std::string, Owned, std::less<>> assets_;
    std::map<std::string, std::string, std::less<>> inlinePrefabs_;
    std::map<std::string, PrefabEntry, std::less<>> prefabs_;
    LoadLimits limits_;
    std::unique_ptr<detail::PrefabPlans> plans_;
};

}  // namespace ff
