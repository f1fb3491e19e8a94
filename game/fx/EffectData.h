#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// How an effect is previewed: when it plays, where it stands and how it sorts. A record the
// game keeps with the effects and never reads.
struct EffectData {
    FF_CLASS(EffectData, void)
public:
    bool m_bFoldoutOpen = true;
    float m_fTimeSec = 0;
    Ref<GameObject> m_goEffect;
    bool m_bTransformFoldout = true;
    Vector3 m_goPos = Vector3::zero;
    Vector3 m_goRotation = Vector3::zero;
    Vector3 m_goScale = Vector3::one;
    bool m_bSortingFoldout = true;
    int m_SortingLayerID = 0;
    int m_SortingOrder = 0;
};

}  // namespace ff::game
