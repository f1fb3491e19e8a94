/*
 * Gives core tests a world whose scenes come from callbacks, plus one list in which test
 * behaviours note their calls. A test builds a CoreWorld, may add builders through its source
 * pointer, then drives frames with Step and reads the trace.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "engine/platform/LogCapture.h"

namespace ff::test {

// Scenes made by code, so the core's loading can be tested without scene files.
class CodeSceneSource : public SceneSource {
public:
    using Builder = std::function<void(World&, Scene&)>;
    std::map<std::string, Builder> scenes;
    std::vector<std::string> order;

    void Add(const std::string& name, Builder b) {
        // Adding a name twice replaces its builder but lists the name twice in the build order.
        scenes[name] = std::move(b);
        order.push_back(name);
    }
    [[nodiscard]] std::vector<std::string> BuildList() const override { return order; }
    std::unique_ptr<PreparedScene> Prepare(World&, const std::string& name) override {
        struct Prepared : PreparedScene {
            Builder b;
            void Build(World& w, Scene& s) override { b(w, s); }
        };
        auto it = scenes.find(name);
        if (it == scenes.end()) return nullptr;
        auto p = std::make_unique<Prepared>();
        p->b = it->second;
        return p;
    }
};

// A record of callbacks in the order they happened, shared by the test behaviours.
inline std::vector<std::string>& Trace() {
    // This list outlives each test, so CoreWorld clears it on construction.
    static std::vector<std::string> trace;
    return trace;
}

struct CoreWorld {
    World world;
    // Must stay declared after world, which it is built from.
    LogCapture log{world.log()};
    CodeSceneSource* source = nullptr;
    CoreWorld() {
        world.MakeCurrent();
        auto s = std::make_unique<CodeSceneSource>();
        // Kept as a plain pointer because ownership moves to the world on the next line.
        source = s.get();
        world.scenes().SetSource(std::move(s));
        Trace().clear();
    }
    void Step(double dt = 0.1, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }
};

}  // namespace ff::test
