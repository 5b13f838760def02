#include "app/notice.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "gfx/text.h"
#include "settings/settings.h"

namespace app {

namespace {

constexpr size_t kMostRefusals = 3;
// The font has no ellipsis; three full stops stand for what a long name loses.
constexpr std::string_view kCut = "...";

bool fits(std::string_view line, const gfx::SpriteSheet& font) {
    return font.text_width(line) <= kNoticeLineWidth;
}

// The text as it is when it fits a line, else with characters taken from its middle and kCut
// in their place: a file's name keeps its start and its extension.
std::string shortened(std::string_view text, const gfx::SpriteSheet& font) {
    if (fits(text, font)) return std::string(text);
    size_t head = text.size() - text.size() / 2, tail = text.size() / 2;
    while (head + tail > 0) {
        --(head > tail ? head : tail);
        std::string line = std::string(text.substr(0, head));
        line += kCut;
        line += text.substr(text.size() - tail);
        if (fits(line, font)) return line;
    }
    return std::string(kCut);
}

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const size_t end = std::min(text.find(' '), text.size());
        if (end > 0) words.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return words;
}

// The words in lines of at most width, each filled before the next begins; a word wider than
// the screen is shortened.
std::vector<std::string> filled_lines(const std::vector<std::string_view>& words,
                                      const gfx::SpriteSheet& font, int width) {
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view word : words) {
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (font.text_width(longer) <= width) {
            line = std::move(longer);
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line = shortened(word, font);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// The game's own words in as few lines as they need, broken at spaces into lines of about the
// same width, so that no word is left alone on the last.
void add_wrapped(std::vector<std::string>& lines, std::string_view text,
                 const gfx::SpriteSheet& font) {
    const std::vector<std::string_view> words = words_of(text);
    std::vector<std::string> filled = filled_lines(words, font, kNoticeLineWidth);
    // The narrowest width that needs no more lines (a narrower one never needs fewer), and no
    // narrower than the widest word, which is never broken.
    int narrow = 0, wide = kNoticeLineWidth;
    for (std::string_view word : words) narrow = std::max(narrow, font.text_width(word) - 1);
    while (filled.size() > 1 && wide - narrow > 1) {
        const int middle = (narrow + wide) / 2;
        std::vector<std::string> tried = filled_lines(words, font, middle);
        if (tried.size() == filled.size()) {
            filled = std::move(tried);
            wide = middle;
        } else {
            narrow = middle;
        }
    }
    for (std::string& line : filled) lines.push_back(std::move(line));
}

// "NAME REASON" on one line when it fits; else the name alone, then the reason.
void add_refusal(std::vector<std::string>& lines, const pictures::Refusal& refused,
                 const gfx::SpriteSheet& font) {
    const std::string name = font_text(refused.name);
    const std::string reason = font_text(refused.short_reason());
    if (std::string whole = name + " " + reason; fits(whole, font)) {
        lines.push_back(std::move(whole));
        return;
    }
    lines.push_back(shortened(name, font));
    add_wrapped(lines, reason, font);
}

}  // namespace

std::string font_text(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A character of several bytes is one space.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out.push_back(gfx::has_glyph(up) ? up : (up == '_' ? '-' : ' '));
    }
    return out;
}

Notice import_notice(const pictures::ImportReport& report, bool switched_to_yours,
                     const gfx::SpriteSheet& font, uint32_t now) {
    Notice notice;
    notice.shown_at = now;
    std::vector<std::string>& lines = notice.lines;
    const int taken = report.taken;
    add_wrapped(lines,
                taken == 0   ? "NO PICTURE TAKEN"
                : taken == 1 ? "1 PICTURE TAKEN"
                             : std::to_string(taken) + " PICTURES TAKEN",
                font);
    if (switched_to_yours)
        add_wrapped(lines, std::string(settings::kPicturesLabel) + " " + settings::kYoursValue,
                    font);
    const size_t shown = std::min(report.refused.size(), kMostRefusals);
    for (size_t i = 0; i < shown; ++i) add_refusal(lines, report.refused[i], font);
    if (report.refused.size() > shown)
        add_wrapped(lines, "AND " + std::to_string(report.refused.size() - shown) + " MORE REFUSED",
                    font);
    return notice;
}

bool draw_notice(const Notice& notice, const gfx::SpriteSheet& font, gfx::Surface& target,
                 uint32_t now) {
    if (notice.lines.empty() || now - notice.shown_at >= kNoticeMs) return false;
    const int height =
        static_cast<int>(notice.lines.size()) * kNoticeLineHeight + 2 * kNoticeMargin;
    const int top = target.height() - height;
    // A quarter of the picture shows through, so the lines read over any screen.
    for (int y = std::max(top, 0); y < target.height(); ++y) {
        uint32_t* row = target.row(y);
        for (int x = 0; x < target.width(); ++x) row[x] = (row[x] >> 2) & 0x3F3F3Fu;
    }
    int y = top + kNoticeMargin;
    for (const std::string& line : notice.lines) {
        const int x = std::max(0, (target.width() - font.text_width(line)) / 2);
        font.draw_text(target, x, y, line, true);
        y += kNoticeLineHeight;
    }
    return true;
}

}  // namespace app
