/*
 * Feeds the three speeds to a single Rotate call each Update, unscaled by frame time.
 */
#include "game/fx/csRotate.h"

namespace ff::game {

FF_REGISTER(csRotate) {
    t.FF_FIELD(XRotateSpeed).FF_FIELD(YRotateSpeed).FF_FIELD(ZRotateSpeed);
}

void csRotate::Update() {
    transform().Rotate(Vector3(XRotateSpeed, YRotateSpeed, ZRotateSpeed));
}

}  // namespace ff::game
