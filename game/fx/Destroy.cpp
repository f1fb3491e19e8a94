/*
 * Start schedules Dest through Invoke; Dest destroys the object whenever it is called.
 */
#include "game/fx/Destroy.h"

namespace ff::game {

FF_REGISTER(Destroy) {
    t.FF_OP(Dest);
}

void Destroy::Start() {
    Invoke(&Destroy::Dest, kLifetime);
}

void Destroy::Dest() {
    ff::Destroy(&gameObject());
}

}  // namespace ff::game
