#include "engine/render/MeshFilter.h"

namespace ff {

FF_REGISTER(MeshFilter) {
    t.Field("mesh", &MeshFilter::mesh);
}

}  // namespace ff
