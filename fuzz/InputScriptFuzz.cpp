// Bytes -> the --input script parser; a script that reads is replayed into a world.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/InputScript.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> errors;
    std::optional<ff::app::InputScript> script =
        ff::app::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    if (!script) {
        if (errors.empty()) std::abort();  // refused without saying why
        return 0;
    }
    double last = 0;
    for (const ff::app::ScriptEvent& e : script->events()) {
        if (e.time < last) std::abort();  // times may not go back
        last = e.time;
    }
    ff::World world(ff::WorldOptions{nullptr, 1});
    world.MakeCurrent();
    ff::app::InputReplay replay(std::move(*script));
    for (int frame = 0; frame < 3; ++frame) {
        replay.Feed(world, last * frame / 2.0);
        world.Step(1.0 / 60.0);
    }
    return 0;
}
