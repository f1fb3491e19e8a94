/*
 * Registers the filter's mesh reference, its one field, with the reflection system.
 */
#include "engine/render/MeshFilter.h"

namespace ff {

FF_REGISTER(MeshFilter) {
    t.FF_FIELD(mesh);
}

}  // namespace ff
