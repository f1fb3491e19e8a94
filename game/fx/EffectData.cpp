/*
 * Registers the fields of a plain record with no logic of its own. Its defaults are zero position
 * and rotation and a scale of one.
 */
#include "game/fx/EffectData.h"

namespace ff::game {

FF_REGISTER(EffectData) {
    t.FF_FIELD(m_bFoldoutOpen)
        .FF_FIELD(m_fTimeSec)
        .FF_FIELD(m_goEffect)
        .FF_FIELD(m_bTransformFoldout)
        .FF_FIELD(m_goPos)
        .FF_FIELD(m_goRotation)
        .FF_FIELD(m_goScale)
        .FF_FIELD(m_bSortingFoldout)
        .FF_FIELD(m_SortingLayerID)
        .FF_FIELD(m_SortingOrder);
}

}  // namespace ff::game
