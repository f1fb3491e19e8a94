/*
 * Runs a world without a display for tests: it builds the world, attaches scene data and a log
 * capture, and drives time and input by hand. Nothing advances by itself; input set through the
 * setters waits in the world until a test calls Step, RunFor or Load, which all end in the world's
 * own step. Lookups by path or name start from the roots of the active and persistent scenes, and
 * the press and activity helpers build on them.
 */
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/data/SceneData.h"
#include "engine/ui/Button.h"

#ifndef FF_TEST_ASSET_DIR
#define FF_TEST_ASSET_DIR "assets"
#endif

namespace ff {

std::filesystem::path HeadlessWorld::DefaultAssetRoot() {
    const char* env = std::getenv("FF_ASSET_DIR");
    // A variable that is set but empty counts as unset.
    if (env != nullptr && *env != '\0') return env;
    return FF_TEST_ASSET_DIR;
}

HeadlessWorld::HeadlessWorld(const Options& options) {
    WorldOptions wo;
    wo.seed = options.seed;
    world_ = std::make_unique<World>(std::move(wo));
    world_->MakeCurrent();
    log_ = std::make_unique<LogCapture>(world_->log());
    std::filesystem::path root = options.assetRoot.empty() ? DefaultAssetRoot() : options.assetRoot;
    if (options.loadLibraries) {
        SceneData data = InstallSceneData(*world_, root);
        assets_ = &data.assets;
        source_ = &data.source;
    } else {
        assets_ = &world_->GetSystem<AssetRegistry>();
        assets_->SetRoot(root);
        auto source = std::make_unique<JsonSceneSource>(*assets_);
        // The raw pointer is taken before the move, which leaves the unique_ptr null; the scene
        // system owns the source from then on.
        source_ = source.get();
        world_->scenes().SetSource(std::move(source));
    }
    world_->scenes().AddSceneLoadedListener([this](Scene&) { ++loads_; });
}

HeadlessWorld::~HeadlessWorld() {
    // The capture was built on the world's log, so it has to go while the world still exists.
    log_.reset();
    world_.reset();
}

void HeadlessWorld::AddScene(const std::string& name, std::string json) {
    source_->AddSceneText(name, std::move(json));
}

void HeadlessWorld::AddPrefab(const std::string& id, std::string json) {
    assets_->AddPrefabText(id, std::move(json));
}

std::vector<std::string> HeadlessWorld::AddLibrary(const std::string& label, std::string_view json) {
    return assets_->AddLibraryText(label, json);
}

bool HeadlessWorld::Load(const std::string& name) {
    // The name alone proves nothing when the scene asked for is already active: a failed reload
    // would still match, but the counter would not have moved.
    int before = loads_;
    world_->scenes().LoadScene(name);
    Step();
    return loads_ != before && world_->activeScene().name() == name;
}

void HeadlessWorld::Step(double seconds, int frames) {
    world_->MakeCurrent();
    for (int i = 0; i < frames; ++i)
        world_->Step(seconds);
}

// Time is rounded up to whole frames: 0.05 s at a step of 0.02 gives 2.5, so 3 frames and 0.06 s
// pass. A zero or negative duration runs no frame.
void HeadlessWorld::RunFor(double seconds, double step) {
    if (step <= 0) return;
    // The small slack keeps 1.0 / 0.02 at 50 frames despite rounding in the division.
    auto frames = static_cast<long long>(std::ceil(seconds / step - 1e-9));
    for (long long i = 0; i < frames; ++i)
        Step(step);
}

namespace {
GameObject* FindByName(GameObject& go, std::string_view name) {
    // An object being destroyed is passed over, but its children are still searched.
    if (go.name() == name && !go.destroying()) return &go;
    for (Transform* c : go.transform().children())
        if (GameObject* found = FindByName(c->gameObject(), name)) return found;
    return nullptr;
}
}  // namespace

GameObject* HeadlessWorld::Find(std::string_view pathOrName) const {
    std::vector<GameObject*> roots = world_->activeScene().roots();
    const auto& persistent = world_->persistentScene().roots();
    // Persistent roots come last, so the active scene wins when both hold a match.
    roots.insert(roots.end(), persistent.begin(), persistent.end());
    if (pathOrName.empty() || pathOrName.front() != '/') {
        for (GameObject* r : roots)
            if (GameObject* found = FindByName(*r, pathOrName)) return found;
        return nullptr;
    }
    std::string_view rest = pathOrName.substr(1);
    std::size_t slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    for (GameObject* r : roots) {
        // Roots may share a name, so a path that fails under one is tried under the next.
        // "/Canvas/Play" splits into root "Canvas" and "Play" below it.
        if (r->name() != rootName || r->destroying()) continue;
        if (slash == std::string_view::npos) return r;
        Transform* t = r->transform().Find(rest.substr(slash + 1));
        if (t != nullptr && !t->gameObject().destroying()) return &t->gameObject();
    }
    return nullptr;
}

bool HeadlessWorld::Active(std::string_view path) const {
    GameObject* go = Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go != nullptr && go->activeInHierarchy();
}

void HeadlessWorld::PressButton(std::string_view path) const {
    Button* b = Get<Button>(path);
    // The assertion leaves only this function; the calling test runs on.
    ASSERT_NE(b, nullptr) << path;
    EXPECT_TRUE(b->Press()) << path;
}

void HeadlessWorld::Press(KeyCode key) {
    // The key stays down over later frames until Release.
    world_->input().SetKey(key, true);
}
void HeadlessWorld::Release(KeyCode key) {
    world_->input().SetKey(key, false);
}
void HeadlessWorld::SetMouse(Vector2 position) {
    world_->input().SetMousePosition(position);
}
void HeadlessWorld::MouseButton(int button, bool down) {
    world_->input().SetMouseButton(button, down);
}
void HeadlessWorld::SetReachability(NetworkReachability reachability) {
    world_->app().SetInternetReachability(reachability);
}

std::string HeadlessWorld::errors() const {
    std::string out;
    for (const LogEntry& e : log_->entries()) {
        if (e.level != LogLevel::Error) continue;
        out += e.message;
        out += '\n';
    }
    return out;
}

const std::vector<std::string>& HeadlessWorld::openedUrls() const {
    return world_->app().openedUrls();
}
int HeadlessWorld::vibrations() const {
    return world_->app().vibrationCount();
}
bool HeadlessWorld::quitRequested() const {
    return world_->app().quitRequested();
}

}  // namespace ff
