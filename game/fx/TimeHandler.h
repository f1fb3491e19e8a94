#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A placeholder for a level clock: it has an `instance` member, which nothing publishes (it
// always reads as absent), and no behaviour.
class TimeHandler : public Behaviour {
    FF_CLASS(TimeHandler, Behaviour)
public:
    static inline Singleton<TimeHandler, kAlwaysOverwrite> instance{"TimeHandler::instance"};
};

}  // namespace ff::game
