/*
 * Registers the record's two fields, a renderer and its materials.
 */
#include "game/fx/CustomMeshes.h"

namespace ff::game {

FF_REGISTER(CustomMeshes) {
    t.FF_FIELD(CustomMesh).FF_FIELD(CustomMeshMaterials);
}

}  // namespace ff::game
