#include "scenes/high_score_scene.h"

#include <string>

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "gfx/text.h"
#include "scores/high_score_table.h"

namespace scores {

void high_scores_enter(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kHighScorePicture);
}

void high_scores_update(app::Context& ctx) {
    app::draw_screen_picture(ctx);
    // Every frame shows the file as it is now, not a copy taken on entry.
    std::string name;
    for (int i = 0; i < rules::kScoreRanks; ++i) {
        const int y = kFirstRowY + kRowStep * i;
        const int score = read_high_score_entry(ctx.profile, i, name);
        ctx.sheets.font_sheet.draw_text(ctx.back_buffer(), kNameX, y, name, true);
        ctx.sheets.font_sheet.draw_text(ctx.back_buffer(), kScoreX, y, gfx::format_5digits(score),
                                        true);
    }
}

}  // namespace scores
