/*
 * Advances a list of child objects behind a screen fade. Both public calls raise CurrentTaskNumber
 * at once and end in ShowCurrentTask, which reads the number only when the switch happens.
 */
#include "game/play/TaskController.h"

#include <string>

#include "addons/tween/Tweens.h"
#include "game/core/ChildObjects.h"

namespace ff::game {

namespace {

constexpr float kFadeSeconds = 1;
constexpr double kSwitchAfterFadeStart = 0.1;

}  // namespace

FF_REGISTER(TaskController) {
    t.FF_FIELD(Tasks)
        .FF_FIELD(Fader)
        .FF_FIELD(CurrentTaskNumber)
        .FF_OP(TaskUpdate)
        .FF_OP(TaskUpdateWithDelay);
}

void TaskController::Start() {
    // The first controller to start stays the shared one.
    if (!instance) instance = this;
    Tasks = ChildrenOf(gameObject());
    // A scene value of 0 becomes 1, which stands for Tasks[0].
    ++CurrentTaskNumber;
}

void TaskController::TaskUpdate(int /*TaskNum*/) {
    Debug::Log("task updated called");
    ++CurrentTaskNumber;
    Image& fader = *Fader;
    // The second fade is created only when the first has completed, and its start launches the
    // delayed switch.
    Tweens::Fade(fader, 1, kFadeSeconds).LinkTo(*this).WhenCompleted([this, &fader] {
        Tweens::Fade(fader, 0, kFadeSeconds).LinkTo(*this).WhenStarted([this] { StartCoroutine(Task()); });
    });
}

Routine TaskController::Task() {
    Debug::Log("task updated");
    co_await Wait(kSwitchAfterFadeStart);
    ShowCurrentTask();
}

void TaskController::TaskUpdateWithDelay(float delay) {
    Debug::Log("task updated called");
    ++CurrentTaskNumber;
    StartCoroutine(TaskOnDelay(delay));
}

Routine TaskController::TaskOnDelay(float delay) {
    Debug::Log("task updated");
    co_await Wait(delay);
    Image& fader = *Fader;
    // Here the switch comes before the fade back is created, so the screen is still opaque.
    Tweens::Fade(fader, 1, kFadeSeconds).LinkTo(*this).WhenCompleted([this, &fader] {
        ShowCurrentTask();
        Tweens::Fade(fader, 0, kFadeSeconds).LinkTo(*this);
    });
}

void TaskController::ShowCurrentTask() {
    // With 3 tasks, number 3 gives index 2 and is shown; number 4 gives index 3 and is refused.
    const int index = CurrentTaskNumber - 1;
    if (index < 0 || index >= static_cast<int>(Tasks.size())) {
        world().log().Error("TaskController: '" + gameObject().path() + "' has " + std::to_string(Tasks.size()) +
                            " tasks, no task " + std::to_string(CurrentTaskNumber) +
                            " to show: the advance is skipped");
        return;
    }
    ShowOnly(Tasks, index, "Tasks");
}

}  // namespace ff::game
