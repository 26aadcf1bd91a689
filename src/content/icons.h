#pragma once
// Pictures for the UI drawn by code: the on-screen controls' symbols, the lock of a skin not yet
// bought and the tick that marks a choice. Each is made once, on first use, and shared.
#include <memory>

#include "engine/ui.h"

namespace content {

enum class Icon { Lock, Tick, ArrowLeft, ArrowRight, Gas, Brake, Stick, Run, Jump };

std::shared_ptr<const eng::Picture> icon(Icon which);

}  // namespace content
