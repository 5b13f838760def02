// The notice after a drop of pictures, in the game's own font: every line fits the screen and
// every refused file is named with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/notice.h"
#include "assetgen/screens.h"
#include "assetgen/sheets.h"
#include "gfx/text.h"
#include "pictures/picture_folder.h"
#include "platform/platform.h"
#include "support/fixture_pack.h"

namespace {

// The game's font with the advances the generator draws it with, which the pack's font sheet
// holds (the data pack's own tests compare the two).
const gfx::SpriteSheet& game_font() {
    static const gfx::SpriteSheet font = [] {
        const auto fonts = assetgen::open_fonts();
        if (!fonts) throw std::runtime_error(fonts.error().reason);
        return fixture::font_sheet(assetgen::game_font_widths(*fonts->sans));
    }();
    return font;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

// Whether the notice names the file whole, or as its start, "..." and its end on a line.
bool names_file(const std::vector<std::string>& lines, const std::string& name) {
    if (joined(lines).find(name) != std::string::npos) return true;
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const size_t cut = line.find("...");
        return cut >= 8 && line.size() - cut >= 3 + 5 && name.rfind(line.substr(0, cut), 0) == 0 &&
               name.ends_with(line.substr(cut + 3));
    });
}

struct NoticeCase {
    const char* what;
    int taken;
    bool yours;
    std::vector<pictures::Refusal> refused;
};

std::vector<pictures::Refusal> many_refusals(int n) {
    const char* reasons[] = {"is not a PNG, JPEG, GIF or BMP picture",
                             "is 100000 x 100000 pixels, more than 40 megapixels",
                             "cannot be decoded: bad huffman code",
                             "is too large for the memory left"};
    std::vector<pictures::Refusal> refused;
    for (int i = 0; i < n; ++i)
        refused.push_back({"scan of the family album, page " + std::to_string(i) + " (copy).png",
                           reasons[i % 4]});
    return refused;
}

// Every notice fits the 640 x 480 screen in the game's font, within the band's margins: a
// refusal too long for a line puts its name on a line of its own, a name too long even for
// that keeps its start and its end, and the game's own words are never cut.
TEST(ImportNotice, EveryLineFitsTheScreenInTheGamesFont) {
    const std::string wide(200, 'W');
    const NoticeCase cases[] = {
        {"a short refusal", 0, false, {{"list.txt", "is not a PNG, JPEG, GIF or BMP picture"}}},
        {"a name of a few words",
         1,
         true,
         {{"holiday photo from the beach 2023.txt", "is not a PNG, JPEG, GIF or BMP picture"}}},
        {"a name wider than the screen",
         0,
         false,
         {{wide + ".jpeg", "is not a PNG, JPEG, GIF or BMP picture"}}},
        {"a long name of words with a detail",
         0,
         false,
         {{"IMG 20230815 143022 HDR portrait mode edited copy of a copy of a copy.jpg",
           "cannot be decoded: bad huffman code"}}},
        {"the longest reason",
         0,
         false,
         {{"P1010001 from the camera of my grandmother.JPG",
           "is 100000 x 100000 pixels, more than 40 megapixels"}}},
        {"no memory for a photo",
         2,
         true,
         {{"panorama of the whole valley at dawn.png", "is too large for the memory left"}}},
        {"a name in letters the font lacks",
         0,
         false,
         {{"\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe \xd0\xbd\xd0\xb0 \xd0\xbc\xd0\xbe\xd1\x80\xd0\xb5 "
           "\xd0\xbb\xd0\xb5\xd1\x82\xd0\xbe\xd0\xbc 2023 \xd0\xb3\xd0\xbe\xd0\xb4\xd0\xb0.heic",
           "is not a PNG, JPEG, GIF or BMP picture"}}},
        {"many refusals of long names", 12, true, many_refusals(12)},
    };
    const gfx::SpriteSheet& font = game_font();
    for (const NoticeCase& c : cases) {
        const pictures::ImportReport report{c.taken, c.refused};
        const std::vector<std::string> lines = app::import_notice(report, c.yours, font, 0).lines;
        SCOPED_TRACE(std::string(c.what) + ": " + joined(lines));
        EXPECT_LE(static_cast<int>(lines.size()) * app::kNoticeLineHeight + 2 * app::kNoticeMargin,
                  platform::kScreenHeight);
        for (const std::string& line : lines) {
            EXPECT_LE(font.text_width(line), platform::kScreenWidth - 2 * app::kNoticeMargin)
                << line;
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), gfx::has_glyph)) << line;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.taken == 0   ? "NO PICTURE TAKEN"
                            : c.taken == 1 ? "1 PICTURE TAKEN"
                                           : std::to_string(c.taken) + " PICTURES TAKEN");
        EXPECT_EQ(c.yours, lines.size() > 1 && lines[1] == "PICTURES: YOURS");
        const size_t shown = std::min<size_t>(c.refused.size(), 3);
        for (size_t i = 0; i < shown; ++i) {
            const pictures::Refusal& r = c.refused[i];
            EXPECT_TRUE(names_file(lines, app::font_text(r.name))) << r.name;
            EXPECT_NE(joined(lines).find(app::font_text(r.short_reason())), std::string::npos)
                << r.reason;
        }
        if (c.refused.size() > shown) {
            EXPECT_EQ(lines.back(),
                      "AND " + std::to_string(c.refused.size() - shown) + " MORE REFUSED");
        }
    }
}

}  // namespace
