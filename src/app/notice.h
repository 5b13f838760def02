#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/surface.h"
#include "gfx/sprite_sheet.h"
#include "pictures/picture_folder.h"
#include "platform/platform.h"

// A few lines the game shows over any screen for a while: what a drop of pictures did.
namespace app {

struct Notice {
    std::vector<std::string> lines;  // in the game font's characters, each fitting the screen
    uint32_t shown_at = 0;           // the clock when it appeared
};

inline constexpr uint32_t kNoticeMs = 5000;
// The band at the foot: a margin round the lines, one line every 24 pixels.
inline constexpr int kNoticeMargin = 8;
inline constexpr int kNoticeLineHeight = 24;
inline constexpr int kNoticeLineWidth = platform::kScreenWidth - 2 * kNoticeMargin;

// How many pictures the drop took, "PICTURES: YOURS" when it switched the option, then each
// refused file with its reason; a long list ends with how many more there were. Every line is
// measured in the font and fits kNoticeLineWidth: a refusal too long for one line puts the
// name on a line of its own and its reason below, and a name too long even for that loses
// characters from its middle to "...", so that its start and its extension stay.
Notice import_notice(const pictures::ImportReport& report, bool switched_to_yours,
                     const gfx::SpriteSheet& font, uint32_t now);

// Text as the game font can draw it: capitals, digits and its few signs; anything else is a
// space, so a file's name never draws as a row of wrong glyphs.
std::string font_text(std::string_view text);

// Draws the notice in a darkened band at the foot of the screen while it lasts; false once it
// is over.
bool draw_notice(const Notice& notice, const gfx::SpriteSheet& font, gfx::Surface& target,
                 uint32_t now);

}  // namespace app
