#include "tests/engine/data/DataTestTypes.h"

namespace ff {

FF_REGISTER(SampleTexture) {
    t.Field("width", &SampleTexture::width);
}
FF_REGISTER(SampleMaterial) {
    t.Field("color", &SampleMaterial::color).Field("texture", &SampleMaterial::texture);
}
FF_REGISTER(SampleMesh) {
    t.Field("vertices", &SampleMesh::vertices);
}
FF_REGISTER(SampleStats) {
    t.Field("hp", &SampleStats::hp).Field("armor", &SampleStats::armor).Field("skin", &SampleStats::skin);
}
FF_REGISTER(SampleLight) {
    t.Field("intensity", &SampleLight::intensity).Field("color", &SampleLight::color);
}
FF_REGISTER(SampleKinds) {
    t.Field("flag", &SampleKinds::flag)
        .Field("count", &SampleKinds::count)
        .Field("speed", &SampleKinds::speed)
        .Field("title", &SampleKinds::title)
        .Field("v2", &SampleKinds::v2)
        .Field("v3", &SampleKinds::v3)
        .Field("v4", &SampleKinds::v4)
        .Field("turn", &SampleKinds::turn)
        .Field("tint", &SampleKinds::tint)
        .Field("size", &SampleKinds::size)
        .Field("numbers", &SampleKinds::numbers)
        .Field("stats", &SampleKinds::stats)
        .Field("waves", &SampleKinds::waves)
        .Field("material", &SampleKinds::material);
}
FF_REGISTER(SampleLinks) {
    t.Field("object", &SampleLinks::object)
        .Field("target", &SampleLinks::target)
        .Field("light", &SampleLinks::light)
        .Field("material", &SampleLinks::material)
        .Field("prefab", &SampleLinks::prefab)
        .Field("lights", &SampleLinks::lights);
}
FF_REGISTER(SampleChecked) {
    t.Field("operation", &SampleChecked::operation);
}
FF_REGISTER(SampleAbstract) {}
FF_REGISTER(SampleThrows) {}

}  // namespace ff
