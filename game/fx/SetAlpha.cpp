#include "game/fx/SetAlpha.h"

#include <string>

namespace ff::game {

FF_REGISTER(SetAlpha) {
    t.FF_FIELD(fadeType)
        .FF_FIELD(skinType)
        .FF_FIELD(extraMeshes)
        .FF_FIELD(SkinMeshColor)
        .FF_FIELD(MeshRendererColor)
        .FF_FIELD(customMeshes)
        .FF_FIELD(Color_RunTime)
        .FF_FIELD(Offset);
}

namespace {

// The custom mesh's own material copies, so the fade changes no shared asset.
void TakeMaterials(CustomMeshes& custom) {
    const std::vector<Material*> own = custom.CustomMesh->materials();
    custom.CustomMeshMaterials.assign(own.begin(), own.end());
}

}  // namespace

template <class T>
void SetAlpha::CollectFromChildren(std::vector<Ref<T>>& list) {
    const std::size_t count = GetComponentsInChildren<T>().size();
    const Transform& self = transform();
    list.assign(count, Ref<T>{});
    for (std::size_t i = 0; i < count; ++i) {
        T* renderer = nullptr;
        if (i < static_cast<std::size_t>(self.childCount()))
            renderer = self.GetChild(static_cast<int>(i))->gameObject().template GetComponent<T>();
        if (renderer == nullptr) {
            // The renderers are taken one per direct child, in child order; one that sits
            // deeper, or beside another, leaves a gap that is not faded.
            Debug::LogWarning("SetAlpha on " + gameObject().DebugName() + ": child " + std::to_string(i) + " has no " +
                              TypeOf<T>().name() + "; put one renderer on each direct child");
            continue;
        }
        list[i] = renderer;
    }
}

void SetAlpha::Start() {
    if (skinType == SkinType::SkinMeshRenderer)
        CollectFromChildren(SkinMeshColor);
    else
        CollectFromChildren(MeshRendererColor);
    if (extraMeshes == ExtraMeshes::HaveExtraMeshes)
        for (CustomMeshes& custom : customMeshes)
            if (custom.CustomMesh) TakeMaterials(custom);
}

template <class T>
void SetAlpha::Paint(const std::vector<Ref<T>>& list) {
    for (const Ref<T>& renderer : list)
        if (renderer) renderer->material()->color = Color_RunTime;
}

void SetAlpha::Update() {
    // No clamp: the last step may pass the end a little, and then the fade stops.
    if (fadeType == FadeType::FadeOut) {
        if (Offset > 0) Offset -= kRate * Time::deltaTime();
    } else if (Offset < 1) {
        Offset += kRate * Time::deltaTime();
    }
    Color_RunTime.a = Offset;
    if (skinType == SkinType::SkinMeshRenderer)
        Paint(SkinMeshColor);
    else
        Paint(MeshRendererColor);
    if (extraMeshes != ExtraMeshes::HaveExtraMeshes) return;
    for (CustomMeshes& custom : customMeshes) {
        if (!custom.CustomMesh) continue;
        TakeMaterials(custom);
        for (const Ref<Material>& m : custom.CustomMeshMaterials)
            if (m) m->color = Color_RunTime;
    }
}

}  // namespace ff::game
