#pragma once

#include <string_view>

#include "engine/core/Engine.h"

namespace ff::game {

// A hint panel shown once per device. With `key` at 0 the panel shows and, after 10 s of
// scaled game time, the key is written 1 and the panel hides; leaving the scene sooner keeps
// the key at 0, so the hint shows again next time. At 1 the panel stays hidden. The wait
// belongs to `owner`.
void StartOneTimeHint(Behaviour& owner, const Ref<GameObject>& panel, std::string_view key);

}  // namespace ff::game
