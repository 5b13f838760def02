#pragma once
#include <span>

#include "base/surface.h"

namespace app {
struct Context;
}

// The controls of a scene's screen: switches and arrows, each drawn with its top-left at the
// corner of its hit area and lit while the pointer is on it.
namespace scenes {

// Control c of the screen's table, lit when the shell's pointer lights it.
// Switch cells: 0 on, 1 on and lit, 2 off, 3 off and lit.
void draw_switch(app::Context& ctx, std::span<const gfx::Rect> controls, int c, bool on);
// Arrow cells: 0 and 1 point left, 2 and 3 point right; the odd ones are lit.
void draw_arrow(app::Context& ctx, std::span<const gfx::Rect> controls, int c, bool right);

}  // namespace scenes
