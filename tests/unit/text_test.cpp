/*
 * Tests the text helpers: glyph lookup from characters, five-digit number formatting, lenient
 * number parsing, and the two SpriteSheet text drawers. The drawing tests build a small sheet in
 * which each glyph has its own colour and a width that cycles from 2 to 5. A pixel's value then
 * shows which glyph landed there, and its x position shows how far the pen moved on.
 */
#include "gfx/text.h"

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "gfx/sprite_sheet.h"
#include "packwriter/packwriter.h"

TEST(GlyphIndex, MapsTheFontTable) {
    const std::pair<char, int> cases[] = {
        {'a', 0},  {'0', 0},  {'9', 9},  {'A', 10}, {'Z', 35},
        {':', 36}, {'.', 38}, {' ', 42}, {'(', 43}, {'-', 46},
        {'=', 49}, {'<', 0},  {'[', 0},  {'\t', 0}, {static_cast<char>(200), 0},
    };
    // Characters outside the table map to 0, the same index as '0'. These include lower case, '<',
    // '[', tab and bytes above 127.
    for (auto [ch, glyph] : cases) EXPECT_EQ(gfx::glyph_index(ch), glyph) << int(ch);
}

TEST(Format5Digits, PadsToFiveAndNeverCuts) {
    const std::pair<int, const char*> cases[] = {
        {0, "00000"},       {7, "00007"},         {1234, "01234"},
        {65000, "65000"},   {99999, "99999"},     {-5, "000-5"},
        {100000, "100000"}, {1234567, "1234567"}, {-12345, "-12345"},
    };
    // Padding always goes on the left, even before a minus sign, so -5 becomes "000-5". Values
    // wider than five characters are written out whole.
    for (auto [value, text] : cases) EXPECT_EQ(gfx::format_5digits(value), text);
}

TEST(ParseNumber, ReadsLikeTheFilesSpellThem) {
    const std::pair<const char*, int> cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"  -3", -3},
        {"+7", 7},
        {"0012", 12},
        {"5\r", 5},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    // Parsing skips leading spaces, takes one sign, stops at the first non-digit and clamps
    // overflow to the int range; with no digits the result is 0.
    for (auto [text, value] : cases) EXPECT_EQ(platform::parse_number(text), value) << text;
}

namespace {

// A font whose glyph i is (i % 4 + 2) pixels wide and 3 high, coloured i + 1.
gfx::SpriteSheet tiny_font(int glyphs) {
    std::vector<std::vector<pack::SheetCell>> rows(1);
    for (int i = 0; i < glyphs; ++i) {
        rows[0].push_back({gfx::Surface(i % 4 + 2, 3, static_cast<uint32_t>(i + 1)), {0, 0}});
    }
    gfx::SpriteSheet sheet;
    EXPECT_TRUE(sheet.load_sheet(pack::compose_sheet(rows)));
    return sheet;
}

}  // namespace

TEST(DrawText, AdvancesByEachGlyphsOwnWidth) {
    auto font = tiny_font(50);
    gfx::Surface target(100, 10, 0);
    font.draw_text(target, 10, 2, "A B", true);  // glyphs 10, 42, 11: widths 4, 4, 5
    // Each pixel's value is its glyph index + 1: 11 at x 10, 43 at 14, and 12 from 18 through 22.
    EXPECT_EQ(target.pixel(10, 2), 11u);
    EXPECT_EQ(target.pixel(14, 2), 43u);
    EXPECT_EQ(target.pixel(18, 2), 12u);
    EXPECT_EQ(target.pixel(22, 2), 12u);
    // x 23 = 18 + 5 lies just past the last glyph, so nothing was drawn there.
    EXPECT_EQ(target.pixel(23, 2), 0u);
    font.draw_text(target, 50, 2, "", true);
    EXPECT_EQ(target.pixel(50, 2), 0u);
}

TEST(DrawCodeText, FourDigitCodesAndIgnoredTail) {
    auto font = tiny_font(127);
    gfx::Surface target(100, 10, 0);
    font.draw_code_text(target, 10, 2, "00120034\r", true);  // glyph 12 (w 2), then 34
    EXPECT_EQ(target.pixel(10, 2), 13u);
    EXPECT_EQ(target.pixel(12, 2), 35u);
    gfx::Surface untouched(100, 10, 0);
    // Fewer than four bytes form no code, so nothing is drawn.
    font.draw_code_text(untouched, 10, 2, "012", true);
    EXPECT_EQ(untouched.pixel(10, 2), 0u);
    font.draw_code_text(untouched, 10, 2, "9999", true);  // a code the sheet lacks
    EXPECT_EQ(untouched.pixel(10, 2), 0u);
}
