/*
 * Fills the field tables of the sample classes, which decide what a data file may set: a member
 * chained here is read under its own name, while run-time members such as ready, prepared and
 * awakes are left out.
 */
#include "tests/engine/data/DataTestTypes.h"

namespace ff {

FF_REGISTER(SampleTexture) {
    t.FF_FIELD(width);
}
FF_REGISTER(SampleMaterial) {
    t.FF_FIELD(color).FF_FIELD(texture);
}
FF_REGISTER(SampleChain) {
    t.FF_FIELD(next);
}
FF_REGISTER(SampleMesh) {
    t.FF_FIELD(vertices);
}
FF_REGISTER(SampleStats) {
    t.FF_FIELD(hp).FF_FIELD(armor).FF_FIELD(skin);
}
FF_REGISTER(SampleLight) {
    t.FF_FIELD(intensity).FF_FIELD(color);
}
FF_REGISTER(SampleKinds) {
    t.FF_FIELD(flag)
        .FF_FIELD(count)
        .FF_FIELD(speed)
        .FF_FIELD(title)
        .FF_FIELD(v2)
        .FF_FIELD(v3)
        .FF_FIELD(v4)
        .FF_FIELD(turn)
        .FF_FIELD(tint)
        .FF_FIELD(size)
        .FF_FIELD(numbers)
        .FF_FIELD(stats)
        .FF_FIELD(waves)
        .FF_FIELD(material);
}
FF_REGISTER(SampleLinks) {
    t.FF_FIELD(object)
        .FF_FIELD(target)
        .FF_FIELD(light)
        .FF_FIELD(material)
        .FF_FIELD(prefab)
        .FF_FIELD(lights);
}
FF_REGISTER(SampleChecked) {
    t.FF_FIELD(operation);
}
// The table is empty, but registering makes the type known by name, so a scene that lists it gets
// the error for a type that cannot be created and not the one for an unknown type.
FF_REGISTER(SampleAbstract) {}
FF_REGISTER(SampleThrows) {}

}  // namespace ff
