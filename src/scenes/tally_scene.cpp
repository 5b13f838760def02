/*
 * The end-of-game tally. Each frame it silences sound, redraws the tally picture, advances the
 * rules' counting by one step and draws the four figures. Once counting is done it shows the
 * offers, and a click on one moves on to the gallery or to name entry. Entering and restoring both
 * just load the picture.
 */
#include "scenes/tally_scene.h"

#include <string>

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "app/shell.h"
#include "gfx/text.h"
#include "rules/tally.h"
#include "sound/sound.h"

namespace puzzle {

namespace {

// The label, the value as five digits, and the note only on the rows that have one.
void draw_line(app::Context& ctx, const TallyRow& row, int value) {
    app::draw_text(ctx, kTallyLabelX, row.y, row.label);
    app::draw_text(ctx, kTallyCounterX, row.y, gfx::format_5digits(value));
    if (row.note) app::draw_text(ctx, kTallyNoteX, row.y, row.note);
}

}  // namespace

// Without a total there is nothing to record.
void tally_click(app::Context& ctx, int offer) {
    // Clicks made while the figures are still counting do nothing.
    if (!rules::tally_done(ctx.state)) return;
    if (offer == kGalleryOffer) {
        // The gallery opens on this game's total.
        ctx.handover.gallery_score = ctx.state.total;
        app::change_scene(ctx, Gallery);
    } else if (offer == kRecordOffer && ctx.state.total > 0) {
        app::change_scene(ctx, NameEntry);
    }
}

void tally_update(app::Context& ctx) {
    rules::GameState& s = ctx.state;
    sound::sound_stop_all(ctx.speaker());
    app::draw_screen_picture(ctx);
    // One counting step per frame, so the figures rise over successive frames.
    rules::tally_step(s, ctx.random);
    // Same order as kTallyRows: score, time bonus, chain bonus, total.
    const std::array<int, 4> values = {s.shown_score, s.shown_time_bonus, s.shown_chain_bonus,
                                       s.total};
    for (size_t i = 0; i < kTallyRows.size(); ++i) draw_line(ctx, kTallyRows[i], values[i]);
    if (rules::tally_done(s)) {
        app::draw_text(ctx, kGalleryOfferText);
        // Drawn under the same rule tally_click uses, so the record offer shows only when it can
        // be taken.
        if (s.total > 0) app::draw_text(ctx, kRecordOfferText);
    } else {
        app::draw_text(ctx, kCountingText);
    }
}

void tally_enter(app::Context& ctx) {
    tally_restore(ctx);
}

void tally_restore(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kTallyPicture);
}

}  // namespace puzzle
