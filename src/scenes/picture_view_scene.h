#pragma once
#include "platform/messages.h"

namespace app {
struct Context;
}

namespace scenes {

// The chosen reward picture at full screen.
void picture_view_enter(app::Context& ctx);
void picture_view_update(app::Context& ctx);
void picture_view_restore(app::Context& ctx);

}  // namespace scenes
