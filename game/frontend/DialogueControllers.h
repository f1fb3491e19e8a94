#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// Pages through chat messages, one per press of the space key; the press after the last
// message reports the dialogue done, once, and advances the level's tasks.
class DialogueControllers : public Behaviour {
    FF_CLASS(DialogueControllers, Behaviour)
public:
    Ref<GameObject> ChatMessagesContainer;
    std::vector<Ref<GameObject>> ChatMessages;  // the container's children, in child order
    int MessageNum = 0;                         // the next message to show
    bool IsCompleted = false;

    void Start() override;
    void Update() override;
};

}  // namespace ff::game
