#include "scenes/name_entry_scene.h"

#include <string_view>

#include "app/context.h"
#include "app/hit_test.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "app/shell.h"
#include "scores/high_score_table.h"

namespace scores {

namespace {

void enter_gallery(app::Context& ctx) {
    const NameEntryState& e = ctx.own<NameEntryState>();
    // A file that cannot be saved has been warned of; the gallery opens all the same.
    (void)save_high_score(ctx.profile, ctx.high_scores,
                          std::string_view(e.entry_name.data(), rules::kScoreNameLength),
                          ctx.state.total);
    ctx.handover.gallery_score = ctx.state.total;
    app::change_scene(ctx, Gallery);
}

}  // namespace

// The line is offered once the name is full; until then the letters take the clicks. A letter
// stays lit after its click, so clicking again without moving adds it again.
void name_entry_click(app::Context& ctx, int c) {
    NameEntryState& e = ctx.own<NameEntryState>();
    if (e.entry_length == static_cast<int>(rules::kScoreNameLength)) {
        if (c == kEnterControl) enter_gallery(ctx);
    } else if (c >= 0 && c < kLetterButtons) {
        e.entry_name[static_cast<size_t>(e.entry_length++)] = button_letter(c);
    }
}

void name_entry_enter(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kTallyPicture);
    NameEntryState& e = ctx.own<NameEntryState>();
    e.entry_name = {'-', '-', '-', 0};
    e.entry_length = 0;
}

void name_entry_update(app::Context& ctx) {
    const NameEntryState& e = ctx.own<NameEntryState>();
    app::draw_screen_picture(ctx);
    for (int b = 0; b < kLetterButtons; ++b) {
        const gfx::Rect& area = kNameControls[static_cast<size_t>(b)];
        const char letter = button_letter(b);
        // The blank button's label is the empty text.
        if (letter != '\0') app::draw_text(ctx, area.left, area.top, {&letter, 1});
    }
    for (size_t i = 0; i < rules::kScoreNameLength; ++i) {
        ctx.sheets.font_sheet.draw_glyph(ctx.back_buffer(),
                                         kPreviewX + kPreviewStep * static_cast<int>(i), kPreviewY,
                                         e.entry_name[i], true);
    }
    if (e.entry_length == static_cast<int>(rules::kScoreNameLength))
        app::draw_text(ctx, kEnterArea.left, kEnterArea.top, "ENTER GALLERY");
}

}  // namespace scores
