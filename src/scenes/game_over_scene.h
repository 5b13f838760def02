#pragma once
#include "gfx/text.h"
#include "platform/messages.h"

namespace app {
struct Context;
}

namespace scenes {

inline constexpr gfx::TextAt kPlayAgainLine = {84, 230, "RIGHT CLICK TO PLAY AGAIN"};

// The time-up picture; it is the restore too.
void game_over_enter(app::Context& ctx);
void game_over_update(app::Context& ctx);

}  // namespace scenes
