#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace ff {

// Base of everything a scene refers to by asset id (meshes, materials, clips, prefabs...).
// Assets are owned by the world's asset registry and live as long as it does.
class Asset : public Object {
    FF_CLASS(Asset, Object)
public:
    [[nodiscard]] const std::string& id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    [[nodiscard]] std::string DebugName() const override { return "asset '" + id_ + "'"; }

    // Called once its fields are set from the definition: builds what is derived from them
    // (a synthesised clip, a generated mesh). Returns a problem to report, or "" when fine.
    virtual std::string Prepare() { return {}; }

private:
    std::string id_;
};

}  // namespace ff
