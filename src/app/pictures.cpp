/*
 * Loads slices of the picture archive and pieces of the sheet archive into sprite sheets, and
 * draws the shared parts of every screen onto the context's back buffer. Both loaders build a name
 * for warnings and pass the extracted bytes through load_or_warn, which picks the decoder. The
 * draw helpers read the sheets in context.sheets, so the matching load must have run first.
 */
#include "app/pictures.h"

#include <string>

#include "app/context.h"
#include "gfx/archive.h"
#include "platform/log.h"

namespace app {

namespace {

// A picture the game cannot draw is left out, and named each time it is asked for.
void load_or_warn(gfx::SpriteSheet& sheet, const std::string& name,
                  const platform::FileBytes& bytes, bool marked) {
    // Bytes that could not be read empty the sheet, so it draws nothing rather than an earlier
    // picture.
    if (!bytes) {
        sheet.unload();
        platform::warn(name + " " + bytes.error().reason + "; not loaded");
        return;
    }
    const platform::Result<void> loaded =
        marked ? sheet.load_sheet(*bytes) : sheet.load_picture(*bytes);
    if (!loaded) platform::warn(name + " " + loaded.error().reason);
}

}  // namespace

void load_picture(Context& context, gfx::SpriteSheet& sheet, int n) {
    const std::string name = std::string(gfx::kPictureArchive) + " picture " + std::to_string(n);
    load_or_warn(sheet, name,
                 gfx::extract_slice(context.data, gfx::kPictureArchive, n, gfx::kPictureCount),
                 false);
}

void load_piece(Context& context, gfx::SpriteSheet& sheet, int p) {
    // An index outside the piece table empties the sheet without a warning, before kPieceTable is
    // read.
    if (p < 0 || p >= gfx::kPieceCount) {
        sheet.unload();
        return;
    }
    const auto range = gfx::kPieceTable[static_cast<size_t>(p)];
    load_or_warn(sheet, std::string(gfx::kSheetArchive) + " piece " + std::to_string(p),
                 gfx::extract_range(context.data, gfx::kSheetArchive, range.first, range.end),
                 true);
}

void load_screen_picture(Context& context, int n) {
    load_picture(context, context.sheets.screen_picture, n);
}

void draw_screen_picture(Context& context) {
    context.sheets.screen_picture.blit_picture(context.back_buffer(), 640, 480);
}

// Runs at start-up and again after the display is lost, so each shared sheet is reloaded from its
// piece.
void load_common_sheets(Context& context) {
    Sheets& s = context.sheets;
    load_piece(context, s.back_button_sheet, gfx::kBackButtonPiece);
    load_piece(context, s.script_font_sheet, gfx::kScriptFontPiece);
    load_piece(context, s.font_sheet, gfx::kFontPiece);
    load_piece(context, s.menu_sheet, gfx::kMenuPiece);
    load_piece(context, s.cursor_sheet, gfx::kCursorPiece);
}

void draw_cursor(Context& context, int cell) {
    // Set by a touch pointer; the frame then has no cursor.
    if (context.pointer.hidden) return;
    context.sheets.cursor_sheet.draw_cell(context.back_buffer(), context.pointer.x,
                                          context.pointer.y, cell, true);
}

void draw_back_button(Context& context, bool lit) {
    // Cell 1 is the lit form, cell 0 the normal one.
    context.sheets.back_button_sheet.draw_cell(context.back_buffer(), 10, 10, lit ? 1 : 0, true);
}

void draw_text(Context& context, int x, int y, std::string_view text) {
    context.sheets.font_sheet.draw_text(context.back_buffer(), x, y, text, true);
}

void draw_text(Context& context, const gfx::TextAt& text) {
    draw_text(context, text.x, text.y, text.text);
}

}  // namespace app
