#pragma once
#include "gfx/sprite_sheet.h"

namespace app {

// The pictures every scene draws from. screen_picture holds the current full-screen picture,
// or during play the stage picture cut into pieces.
struct Sheets {
    gfx::SpriteSheet screen_picture;
    gfx::SpriteSheet menu_sheet;
    gfx::SpriteSheet back_button_sheet;
    gfx::SpriteSheet font_sheet;
    gfx::SpriteSheet script_font_sheet;
    gfx::SpriteSheet cursor_sheet;
    // Play.
    gfx::SpriteSheet board_picture;
    gfx::SpriteSheet marks_sheet;
    gfx::SpriteSheet cover_sheet;
    gfx::SpriteSheet stage_numbers_sheet;
    // Options and music test draw their switches from it; the gallery loads its thumbnails
    // into the same sheet.
    gfx::SpriteSheet switch_or_thumbnail_sheet;
    gfx::SpriteSheet arrow_sheet;
    gfx::SpriteSheet caption_panel_sheet;
};

}  // namespace app
