/*
 * Steps through the hints with OnDemo, which Start schedules once unless the demo is already
 * recorded as done.
 */
#include "game/frontend/Demo.h"

#include "game/core/ChildObjects.h"
#include "game/core/PrefKeys.h"

namespace ff::game {

FF_REGISTER(Demo) {
    t.FF_FIELD(DemoList).FF_FIELD(DemoNum).FF_FIELD(DemoObj).FF_OP(OnDemo);
}

void Demo::Start() {
    if (Prefs::GetInt(keys::Demo) != 0) return;
    DemoObj->SetActive(true);
    Invoke(&Demo::OnDemo, 1);
}

void Demo::OnDemo() {
    const int steps = static_cast<int>(DemoList.size());
    // With three hints, calls one to three show indices 0 to 2 and the fourth closes.
    if (DemoNum == steps) {
        CancelInvoke();
        DemoObj->SetActive(false);
        Prefs::SetInt(keys::Demo, 1);
    }
    if (DemoNum < steps) {
        ShowOnly(DemoList, DemoNum, "DemoList");
        ++DemoNum;
    }
}

}  // namespace ff::game
