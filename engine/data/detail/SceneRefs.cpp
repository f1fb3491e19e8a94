/*
 * Turns the text of a reference into the object pointer that a field of class `target` can hold.
 * Text starting with '/' is looked up as a path in the file being loaded; other text is tried as
 * an asset id and then as a prefab id. Paths and prefabs both end in FromObject, which picks the
 * part of the object that the field wants. An empty result string means success; otherwise it
 * holds the message and `out` is left as it was.
 */
#include "engine/data/detail/SceneRefs.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"

namespace ff::detail {

namespace {

// The most derived registered asset class the asset belongs to, for messages.
std::string KindOf(const Asset& asset) {
    const TypeInfo* best = nullptr;
    for (const TypeInfo* t : TypeRegistry::Instance().All()) {
        // A class replaces the best so far only when it derives from it, so a base class
        // registered later does not win.
        if (!t->isAsset() || !t->IsInstance(&asset)) continue;
        if (best == nullptr || t->IsA(*best)) best = t;
    }
    return best != nullptr ? best->name() : std::string("Asset");
}

// "/A/B#2": the path "A/B", and the component number "2" ("" when there is none).
std::string_view PathOf(std::string_view text, std::string_view& digits) {
    // Skips the leading '/', so the text must not be empty.
    std::string_view path = text.substr(1);
    digits = {};
    const std::size_t hash = path.rfind('#');
    // The '#' counts as a component number only when nothing but digits follow it to the end.
    // "/A#" and "/A#b" keep it as part of the name.
    if (hash != std::string_view::npos && hash + 1 < path.size() &&
        path.find('/', hash) == std::string_view::npos &&
        std::all_of(path.begin() + static_cast<long>(hash) + 1, path.end(),
                    [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; })) {
        digits = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    return path;
}

}  // namespace

std::string SceneRefs::Resolve(const std::string& text, const TypeInfo& target, Object*& out) {
    // front() needs at least one character, so callers must not pass an empty text.
    return text.front() == '/' ? ResolvePath(text, target, out) : ResolveId(text, target, out);
}

std::string SceneRefs::ResolvePath(const std::string& text, const TypeInfo& target, Object*& out) {
    std::string_view digits;
    const std::string_view path = PathOf(text, digits);
    int nth = 0;
    if (!digits.empty()) {
        // Four digits at most keep std::stoi within int: "#9999" is parsed, "#10000" is reported
        // here instead of risking an exception.
        if (digits.size() > 4)
            return "'" + text + "': component number " + std::string(digits) + " is too large";
        nth = std::stoi(std::string(digits));
    }
    std::string problem;
    GameObject* go = ctx_.paths.Find(ctx_.roots, nullptr, path, problem);
    if (go == nullptr) return "'" + text + "' resolves to nothing: " + problem;
    return FromObject(*go, target, nth, {}, out);
}

void SceneRefs::Prefetch(std::string_view text, int stage) {
    if (text.empty() || text.front() != '/') return;
    std::string_view digits;
    ctx_.paths.Prefetch(ctx_.roots, PathOf(text, digits), stage);
}

std::string SceneRefs::ResolveId(const std::string& text, const TypeInfo& target, Object*& out) {
    // Assets come first, so an asset hides a prefab with the same id, and a class mismatch is
    // reported without trying prefabs.
    if (Asset* a = ctx_.assets.Find(text)) {
        if (!target.IsInstance(a)) {
            return "asset '" + text + "' is a " + KindOf(*a) + ", not a " + target.name() +
                   ": point the field at a " + target.name() + " asset";
        }
        out = a;
        return {};
    }
    // No asset has this id, and a prefab's root is an object that an asset field cannot hold, so
    // both cases end here with their own message.
    if (target.isAsset()) {
        if (ctx_.assets.HasPrefab(text))
            return "'" + text + "' is a prefab, not a " + target.name() + " asset";
        return "missing asset '" + text + "': no " + target.name() +
               " of that id is defined in the asset library (library/*.json)";
    }
    // Only the innermost prefab is compared. If its root has not been built yet, the id goes on to
    // the general prefab look-up below.
    const std::vector<std::string>& stack = ctx_.chain.prefabs;
    if (!stack.empty() && stack.back() == text && !ctx_.roots.empty()) {
        // A prefab naming itself means its own root: each copy then refers to itself.
        return FromObject(*ctx_.roots.front(), target, 0, text, out);
    }
    // The prefix test sends an unknown "prefabs/..." id to FindPrefab as well, so the user gets
    // its reason and not the general missing-asset message.
    if (ctx_.assets.HasPrefab(text) || text.rfind("prefabs/", 0) == 0) {
        std::string problem;
        GameObject* root = ctx_.FindPrefab(text, problem);
        if (root == nullptr) return problem;
        return FromObject(*root, target, 0, text, out);
    }
    return "missing asset '" + text +
           "': no asset or prefab has that id (paths into the file start with '/')";
}

std::string SceneRefs::FromObject(GameObject& go, const TypeInfo& target, int nth, std::string_view prefab,
                                  Object*& out) {
    // Only a problem names the object: its path costs a walk up through its parents.
    const auto named = [&] {
        return prefab.empty() ? "'" + go.path() + "'" : "prefab '" + std::string(prefab) + "'";
    };
    // Descriptors are compared by address, so this matches exactly these two classes. A field of
    // the base class Object receives the game object, not one of its components.
    if (&target == &TypeOf<GameObject>() || &target == &TypeOf<Object>()) {
        // "#0" passes, since it gives the same nth as no number at all.
        if (nth > 0)
            return named() + ": '#" + std::to_string(nth) +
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
        // Tells a number that is too high from a component that is absent. With two matches and
        // "#2", the count stops at 2 and the message says that #2 does not exist.
        if (nth > 0 && go.GetComponent(target, 0) != nullptr) {
            int count = 0;
            while (go.GetComponent(target, count) != nullptr)
                ++count;
            return named() + " has " + std::to_string(count) + " component(s) '" + target.name() + "', so #" +
                   std::to_string(nth) + " does not exist (#0 is the first)";
        }
        return "component '" + target.name() + "' not found on " + named() +
               ": add it or point the field at another object";
    }
    if (target.isAsset()) return named() + " is an object, but the field takes a " + target.name() + " asset id";
    return named() + " cannot be stored in a reference to " + target.name();
}

}  // namespace ff::detail
