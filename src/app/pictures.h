#pragma once
#include <string_view>

#include "gfx/sprite_sheet.h"
#include "gfx/text.h"

namespace app {

struct Context;

// Loads slice n of the picture archive into a sheet as a plain picture.
void load_picture(Context& context, gfx::SpriteSheet& sheet, int n);
// Loads piece p of the sheet archive into a sheet as a marked sheet.
void load_piece(Context& context, gfx::SpriteSheet& sheet, int p);
// "Load picture n": slice n into screen_picture.
void load_screen_picture(Context& context, int n);
// "Draw the picture": screen_picture over the whole back buffer.
void draw_screen_picture(Context& context);
// The five sheets every scene shares.
void load_common_sheets(Context& context);
// The pointer, drawn last in every frame, unless the player's last pointer was a finger.
void draw_cursor(Context& context, int cell);
// The back button at (10, 10) in its normal or lit form.
void draw_back_button(Context& context, bool lit);
// Text in the game font, its key colour left out, on the back buffer.
void draw_text(Context& context, int x, int y, std::string_view text);
void draw_text(Context& context, const gfx::TextAt& text);

}  // namespace app
