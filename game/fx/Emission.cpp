/*
 * Drives one material's emission colour from a repeating call. Start chooses the renderer kind by
 * meshType, keeps it and schedules the matching callback; both callbacks end in Pulse, which
 * checks the slot and writes the colour.
 */
#include "game/fx/Emission.h"

#include <string>

#include "game/fx/OwnRenderer.h"

namespace ff::game {

FF_REGISTER(Emission) {
    t.FF_FIELD(meshType)
        .FF_FIELD(mesh)
        .FF_FIELD(ThisMesh)
        .FF_FIELD(MaterialNum)
        .FF_FIELD(color1)
        .FF_FIELD(color2)
        .FF_OP(OnMeshEmission)
        .FF_OP(OnSkinEmission);
}

void Emission::Start() {
    if (meshType == MeshType::Mesh) {
        mesh = OwnRenderer<MeshRenderer>(*this);
        // Without a renderer nothing is scheduled, so Pulse never runs for it.
        if (mesh) InvokeRepeating(&Emission::OnMeshEmission, 1, 1);
    } else {
        ThisMesh = OwnRenderer<SkinnedMeshRenderer>(*this);
        if (ThisMesh) InvokeRepeating(&Emission::OnSkinEmission, 1, 1);
    }
}

void Emission::OnMeshEmission() {
    Pulse(mesh.get());
}

void Emission::OnSkinEmission() {
    Pulse(ThisMesh.get());
}

void Emission::Pulse(Renderer* renderer) {
    if (renderer == nullptr) return;  // gone since Start
    std::vector<Material*> list = renderer->materials();
    if (MaterialNum < 0 || static_cast<std::size_t>(MaterialNum) >= list.size()) {
        // Once: the pulse stops rather than logging every second.
        Debug::LogWarning("Emission on " + gameObject().DebugName() + ": MaterialNum " + std::to_string(MaterialNum) +
                          " is not one of its renderer's " + std::to_string(list.size()) + " materials");
        CancelInvoke();
        return;
    }
    // The ping-pong runs to 3, so the colour rests on color2 for most of each swing.
    const float t = math::Clamp01(math::PingPong(Time::time() * 3, 3));
    // PingPong goes 0 to 3 and back in 2 seconds. A pulse at 0.1 s gives 0.3, near color1; the
    // next, at 1.1 s, gives 2.7, clamped to 1, which is color2.
    list[static_cast<std::size_t>(MaterialNum)]->SetColor(kEmissionColor, Color::Lerp(color1, color2, t));
}

}  // namespace ff::game
