/*
 * Keeps the list of scene names and turns a name into staged objects ready to enter a scene.
 * Construction reads build.json under the registry's root into the file scenes and their aliases;
 * scenes given as text are held apart and joined to them in BuildList. Prepare picks the text,
 * inline before file, runs a SceneLoader over it and hands the roots to a StagedScene, whose Build
 * later moves them into place. Problems are logged on both paths, but a bad entry in build.json
 * costs only that entry, while a problem in a scene file yields no scene at all.
 */
#include "engine/data/JsonSceneSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/NearName.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/detail/FieldReader.h"

namespace ff {

namespace {

// A scene built as staging templates, moved into the scene when the core builds it.
class StagedScene : public PreparedScene {
public:
    // Takes charge of the roots: each must end up either adopted by a scene or discarded. The
    // world is held by reference and has to outlive this object.
    StagedScene(World& world, std::vector<GameObject*> roots) : world_(world), roots_(std::move(roots)) {}
    // A scene that was prepared but never built still has its templates in the world, so they are
    // discarded here. After Build they belong to the scene and must be left alone.
    ~StagedScene() override {
        if (built_) return;
        for (GameObject* r : roots_)
            world_.DiscardTemplate(*r);
    }
    StagedScene(const StagedScene&) = delete;
    StagedScene& operator=(const StagedScene&) = delete;

    void Build(World& world, Scene& into) override {
        for (GameObject* r : roots_)
            world.AdoptIntoScene(*r, into);
        built_ = true;
    }

private:
    World& world_;
    std::vector<GameObject*> roots_;
    bool built_ = false;
};

// The shared check is about staying inside the asset folder and has to accept ids with folders,
// such as "prefabs/Coin". The extra test for '/' narrows it to a bare file name, so "menus/Main"
// is refused.
bool IsPlainName(const std::string& name) {
    return AssetRegistry::IsSafeRelativeName(name) && name.find('/') == std::string::npos;
}

// The "aliases" object of the build list: old names of scenes of the list.
std::map<std::string, std::string> ReadAliases(const detail::Json& aliases, const std::string& file,
                                               const std::vector<std::string>& fileScenes,
                                               LoadErrors& errors) {
    std::map<std::string, std::string> out;
    if (!aliases.isObject()) {
        errors.Add(file + ": aliases: expected { \"OldName\": \"SceneName\" }, got " +
                   detail::Describe(aliases));
        return out;
    }
    // With scenes A and B listed, "A": "B" is refused because A is itself a scene, and "Old": "C"
    // because C is not listed. Since a target must be a listed scene and an alias cannot be one,
    // an alias never leads to another alias.
    for (const auto& member : aliases.members()) {
        const std::string alias(member.key);
        const detail::Json& target = member.value;
        std::string where = file + ": aliases." + alias;
        if (!target.isString()) {
            errors.Add(where + ": expected the name of a scene of the list, got " + detail::Describe(target));
        } else if (std::find(fileScenes.begin(), fileScenes.end(), alias) != fileScenes.end()) {
            errors.Add(where + ": '" + alias +
                       "' is a scene of the list itself, so it cannot be another name");
        } else if (std::find(fileScenes.begin(), fileScenes.end(), target.asString()) == fileScenes.end()) {
            errors.Add(where + ": '" + target.asString() + "' is not in the scene list" +
                       DidYouMean(target.asString(), fileScenes));
        } else {
            out[alias] = target.asString();
        }
    }
    return out;
}

}  // namespace

// The build list is read at once, so the registry's root must be set before this runs.
JsonSceneSource::JsonSceneSource(AssetRegistry& assets) : assets_(assets) {
    ReloadBuildList();
}

void JsonSceneSource::ReloadBuildList() {
    // Cleared before the read, so a missing or broken build.json leaves no file scenes or aliases
    // from an earlier read. Scenes added as text are not touched.
    fileScenes_.clear();
    aliases_.clear();
    Log& log = assets_.world().log();
    const std::string file = "build.json";
    std::filesystem::path path = assets_.root() / file;
    std::string text;
    if (!detail::ReadTextFile(path, text)) {
        log.Error(file + ": the file is missing (looked for " + path.string() +
                  "): it lists the scenes, as { \"scenes\": [\"00_Boot\"] }");
        return;
    }
    LoadErrors errors;
    std::optional<detail::JsonDocument> parsed = detail::ParseJson(text, file, errors);
    if (parsed) {
        const detail::Json& doc = parsed->root();
        const detail::Json* scenes = doc.Find("scenes");
        if (scenes == nullptr || !scenes->isArray()) {
            errors.Add(file + ": expected { \"scenes\": [\"00_Boot\", ...] }, got " + detail::Describe(doc));
        } else {
            detail::CheckKeys(doc, {"scenes", "aliases"}, file, "the build list", errors);
            const detail::Json& list = *scenes;
            for (std::size_t i = 0; i < list.size(); ++i) {
                // The index is the position in the file, not in fileScenes_, so it stays right
                // after entries have been skipped.
                std::string where = file + ": scenes[" + std::to_string(i) + "]";
                if (!list[i].isString() || !IsPlainName(list[i].asString())) {
                    errors.Add(where + ": a scene is named by its file name without folder or .json, got " +
                               detail::Describe(list[i]));
                    continue;
                }
                std::string name = list[i].asString();
                if (std::find(fileScenes_.begin(), fileScenes_.end(), name) != fileScenes_.end()) {
                    errors.Add(where + ": scene '" + name + "' is listed twice");
                    continue;
                }
                fileScenes_.push_back(std::move(name));
            }
            // Read after the whole list, because each alias is checked against the scenes that
            // were accepted.
            if (const detail::Json* aliases = doc.Find("aliases"))
                aliases_ = ReadAliases(*aliases, file, fileScenes_, errors);
        }
    }
    for (const std::string& e : errors.lines())
        log.Error(e);
}

void JsonSceneSource::AddSceneText(const std::string& name, std::string json) {
    // The name joins the order only the first time, so giving a scene new text neither moves it
    // nor lists it twice.
    if (inlineScenes_.count(name) == 0) inlineOrder_.push_back(name);
    inlineScenes_[name] = std::move(json);
}

std::vector<std::string> JsonSceneSource::BuildList() const {
    std::vector<std::string> list = fileScenes_;
    // File scenes A, B with inline scenes B, C give A, B, C: B keeps its place in the list, and
    // Prepare finds its inline text first.
    for (const std::string& name : inlineOrder_)
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    return list;
}

std::unique_ptr<PreparedScene> JsonSceneSource::Prepare(World& world, const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    LoadErrors errors;
    // Owns the file's text while the view below points into it, so it has to outlive the loader's
    // use of that view.
    std::string read;
    std::string_view text;  // an inline scene is read where it is kept, not copied
    // An inline name is only a map key and needs no check; any other name must pass IsPlainName
    // before it becomes part of a path.
    if (auto it = inlineScenes_.find(name); it != inlineScenes_.end()) {
        text = it->second;
    } else if (!IsPlainName(name)) {
        errors.Add(file + ": a scene name cannot contain folders");
    } else if (std::filesystem::path path = assets_.root() / file; !detail::ReadTextFile(path, read)) {
        errors.Add(file + ": the file is missing (looked for " + path.string() + ")");
    } else {
        text = read;
    }
    std::optional<std::vector<GameObject*>> roots;
    if (errors.empty()) {
        SceneLoader loader(world, assets_, file, errors);
        roots = loader.LoadScene(text);
    }
    // Tests the optional, not the vector: a scene with an empty object list is valid and gives an
    // empty vector.
    if (!roots) {
        for (const std::string& e : errors.lines())
            world.log().Error(e);
        return nullptr;
    }
    // The loader is gone by now, but its templates stay in the world; the StagedScene takes over
    // the duty to adopt or discard them.
    return std::make_unique<StagedScene>(world, std::move(*roots));
}

}  // namespace ff
