/*
 * Lists a material among its camera's image passes while enabled and takes it out when disabled.
 * OnEnable finds the camera that the other methods rely on.
 */
#include "game/fx/FogShader.h"

#include <algorithm>

namespace ff::game {

FF_REGISTER(FogShader) {
    t.FF_FIELD(_mat).FF_FIELD(_fogColor);
}

void FogShader::OnEnable() {
    if (!camera_) camera_ = GetComponent<Camera>();
    if (!camera_) {
        Debug::LogWarning("FogShader on " + gameObject().DebugName() + ": no Camera on its object; no fog pass");
        return;
    }
    if (!_mat) {
        Debug::LogWarning("FogShader on " + gameObject().DebugName() + ": no _mat; no fog pass");
        return;
    }
    auto& passes = camera_->imagePasses;
    // Adding only when absent keeps repeated enabling from running the fog twice.
    if (std::find(passes.begin(), passes.end(), _mat) == passes.end()) passes.push_back(_mat);
}

void FogShader::Start() {
    if (camera_) camera_->depthTexture = true;
}

void FogShader::Update() {
    if (_mat) _mat->SetColor(kFogColor, _fogColor);
}

void FogShader::OnDisable() {
    if (!camera_) return;
    auto& passes = camera_->imagePasses;
    // Matches by the current _mat, so that must still be the material OnEnable added.
    passes.erase(std::remove(passes.begin(), passes.end(), _mat), passes.end());
}

}  // namespace ff::game
