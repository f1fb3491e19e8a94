#include "engine/data/SceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/detail/FieldReader.h"
#include "engine/data/detail/LoadContext.h"
#include "engine/data/detail/LoadPlan.h"
#include "engine/data/detail/ObjectBuilder.h"
#include "engine/data/detail/SceneRefs.h"

namespace ff {

using detail::Describe;
using detail::Json;

namespace {

// Scene files hold a list of objects, prefab files one object.
struct FileShape {
    const char* key;
    bool list;
    const char* label;  // "a scene file", in messages
    const char* form;   // what the file must look like, in messages
};
constexpr FileShape kSceneFile{"objects", true, "a scene file", "{ \"objects\": [ ... ] }"};
constexpr FileShape kPrefabFile{"object", false, "a prefab file", "{ \"object\": { ... } }"};

}  // namespace

// Loading is a row of steps: parse the file, create the objects (expanding prefab instances),
// set the fields (resolving references), validate every component (widgets check their
// bindings there), and keep the result or discard all of it.
struct SceneLoader::Impl {
    Impl(World& w, AssetRegistry& a, std::string f, LoadErrors& e, LoadChain* c)
        : ctx{w, a, std::move(f), e, c != nullptr ? *c : ownChain} {}

    LoadChain ownChain;
    detail::LoadContext ctx;
    detail::SceneRefs refs{ctx};
    detail::FieldReader reader{ctx.errors, refs};
    detail::ObjectBuilder builder{ctx, reader};
    detail::JsonDocument doc;

    // True with the staging roots in ctx.roots; false with nothing kept.
    bool Load(std::string_view text, const FileShape& shape) {
        const std::size_t errorsBefore = ctx.errors.size();
        const Json* top = ParseDocument(text, shape);
        if (top == nullptr) return false;
        // Counted from the text first: a file past the limits is refused before it builds.
        if (!ctx.assets.plans().Check(*top, shape.list, ctx.file, ctx.chain, ctx.errors)) return false;
        if (!CreateObjects(*top, shape)) return false;
        // Fields are read even after structural problems: theirs belong in the same report.
        try {
            SetFields();
            ValidateComponents();
        } catch (const std::exception& e) {
            ctx.errors.Add(ctx.file + ": loading stopped: " + e.what());
        }
        if (ctx.errors.size() != errorsBefore) {
            DiscardAll();
            return false;
        }
        return true;
    }

    // The file's objects entry, or nullptr when the file does not read or has the wrong shape.
    const Json* ParseDocument(std::string_view text, const FileShape& shape) {
        std::optional<detail::JsonDocument> parsed = detail::ParseJson(text, ctx.file, ctx.errors);
        if (!parsed) return nullptr;
        doc = std::move(*parsed);
        const Json& root = doc.root();
        const Json* top = root.Find(shape.key);
        if (top == nullptr || (shape.list ? !top->isArray() : !top->isObject())) {
            ctx.errors.Add(ctx.file + ": " + shape.label + " must be " + shape.form + ", got " +
                           Describe(root));
            return nullptr;
        }
        detail::CheckKeys(root, {shape.key}, ctx.file, shape.label, ctx.errors);
        return top;
    }

    // Creates every object of the file; false (nothing kept) when creating one threw.
    bool CreateObjects(const Json& top, const FileShape& shape) {
        try {
            if (!shape.list) {
                builder.Build(top, nullptr, shape.key);
                return true;
            }
            for (std::size_t i = 0; i < top.size(); ++i)
                builder.Build(top[i], nullptr, std::string(shape.key) + "[" + std::to_string(i) + "]");
        } catch (const std::exception& e) {
            // A component's constructor, say; the file is refused like any other problem.
            ctx.errors.Add(ctx.file + ": loading stopped: " + e.what());
            DiscardAll();
            return false;
        }
        return true;
    }

    // References resolve here, once every object they may name exists.
    // The references of a large scene point anywhere in it: the ones a few components ahead
    // are fetched from memory while these are read, in two steps (the table slot, then the
    // object it names).
    void SetFields() {
        constexpr std::size_t kAhead = 16;
        const std::vector<detail::LoadContext::Pending>& pending = ctx.pending;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (i + kAhead < pending.size()) LookAhead(*pending[i + kAhead].fields, 0);
            if (i + kAhead / 2 < pending.size()) LookAhead(*pending[i + kAhead / 2].fields, 1);
            const detail::LoadContext::Pending& p = pending[i];
            reader.ReadFields(*p.type, p.component, *p.fields, p.where);
        }
    }

    // The paths among a component's field values, and in their arrays.
    void LookAhead(const Json& fields, int stage) {
        for (const auto& member : fields.members()) {
            const Json& v = member.value;
            if (v.isString()) {
                refs.Prefetch(v.text(), stage);
            } else if (v.isArray()) {
                for (const Json& e : v)
                    if (e.isString()) refs.Prefetch(e.text(), stage);
            }
        }
    }

    // Each component checks what only it can: a widget its bindings, a camera its view, ...
    void ValidateComponents() {
        std::vector<GameObject*> todo(ctx.roots.rbegin(), ctx.roots.rend());
        while (!todo.empty()) {
            GameObject& go = *todo.back();
            todo.pop_back();
            Validate(go);
            const auto& children = go.transform().children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                todo.push_back(&(*it)->gameObject());
        }
    }

    void Validate(GameObject& go) {
        for (const auto& c : go.components()) {
            if (c.get() == &go.transform()) continue;
            std::vector<std::string> problems;
            try {
                c->Validate(problems);
            } catch (const std::exception& e) {
                problems.push_back(std::string("validation failed: ") + e.what());
            }
            for (const std::string& p : problems)
                ctx.Error(ctx.At(go) + detail::ComponentPlace(go, *c), p);
        }
    }

    void DiscardAll() {
        for (GameObject* r : ctx.roots)
            ctx.world.DiscardTemplate(*r);
        ctx.roots.clear();
    }
};

SceneLoader::SceneLoader(World& world, AssetRegistry& assets, std::string file, LoadErrors& errors,
                         LoadChain* chain)
    : impl_(std::make_unique<Impl>(world, assets, std::move(file), errors, chain)) {}

SceneLoader::~SceneLoader() = default;

std::optional<std::vector<GameObject*>> SceneLoader::LoadScene(std::string_view text) {
    if (!impl_->Load(text, kSceneFile)) return std::nullopt;
    return impl_->ctx.roots;
}

GameObject* SceneLoader::LoadPrefab(std::string_view text) {
    if (!impl_->Load(text, kPrefabFile)) return nullptr;
    return impl_->ctx.roots.empty() ? nullptr : impl_->ctx.roots.front();
}

}  // namespace ff
