/*
 * Shows the first chat message at start and moves on with the space key, using MessageNum as the
 * index of the next one. When the messages run out it tells the task controller, after which
 * further presses do nothing.
 */
#include "game/frontend/DialogueControllers.h"

#include "game/core/ChildObjects.h"
#include "game/play/TaskController.h"

namespace ff::game {

FF_REGISTER(DialogueControllers) {
    t.FF_FIELD(ChatMessagesContainer).FF_FIELD(ChatMessages).FF_FIELD(MessageNum).FF_FIELD(IsCompleted);
}

void DialogueControllers::Start() {
    ChatMessages = ChildrenOf(*ChatMessagesContainer);
    At(ChatMessages, 0, "ChatMessages")->SetActive(true);
    ++MessageNum;
}

void DialogueControllers::Update() {
    if (!Input::GetKeyDown(KeyCode::Space)) return;
    // With three messages, two presses show indices 1 and 2, and the third reports completion.
    if (MessageNum < static_cast<int>(ChatMessages.size())) {
        ShowOnly(ChatMessages, MessageNum, "ChatMessages");
        ++MessageNum;
    } else if (!IsCompleted) {
        Debug::Log("Current Dialogue Has Been Completed");
        // Marked first: a level without its task sequencer is told once, not on every press.
        IsCompleted = true;
        TaskController::instance->TaskUpdateWithDelay(0.5f);
    }
}

}  // namespace ff::game
