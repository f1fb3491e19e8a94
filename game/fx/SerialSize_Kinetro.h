#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Pops its children in one after another before its first frame: each grows from nothing to
// full size over half a second, the next starting a frame or so after the one before, so
// they overlap like a row of tiles turning over.
class SerialSize_Kinetro : public Behaviour {
    FF_CLASS(SerialSize_Kinetro, Behaviour)
public:
    static constexpr float kGrow = 0.5f;
    static constexpr float kNext = 0.01f;

    int MaxCount = 0;
    int CurrentCount = 0;

    void Start() override;
    void OnScale();
};

}  // namespace ff::game
