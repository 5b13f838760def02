/*
 * Reads and writes the replay text format. A replay has the header "vasul-replay 1", optional
 * "seed N" lines, '#' comments and event lines "@PASS EVENT VALUES". parse_replay splits each line
 * into words, checks the header and pass order, and hands event lines to parse_event. parse_event
 * and format_message both look names up in the one kKinds table, so reading and writing share each
 * event's name and value count. load_replay reads the whole file, up to a size cap, and parses it.
 */
#include "platform/replay.h"

#include "base/numbers.h"
#include "platform/file_reader.h"

namespace platform {

namespace {

// A replay is text read whole; a recording of a million passes stays far below this.
constexpr uint64_t kMaxReplayBytes = 256u << 20;

// One replay word: its name, the message id it stands for, and how many numbers follow it on the
// line.
struct EventKind {
    const char* name;
    uint32_t id;
    int args;  // 2: x y, 1: key code, 0: none
};

// Both directions search this table in order and take the first match. "tick" is absent because it
// sets the clock instead of posting a message.
constexpr EventKind kKinds[] = {
    {"move", kMsgMouseMove, 2},      {"ldown", kMsgLButtonDown, 2}, {"lup", kMsgLButtonUp, 2},
    {"ldbl", kMsgLButtonDblClk, 2},  {"rdown", kMsgRButtonDown, 2}, {"rdbl", kMsgRButtonDblClk, 2},
    {"keydown", kMsgKeyDown, 1},     {"keyup", kMsgKeyUp, 1},       {"close", kMsgClose, 0},
    {"pointer", kMsgPointerKind, 1},
};

// Only spaces and tabs separate words. Runs of them collapse and no empty word is ever produced,
// so "  @3 \t move 1 2 " gives "@3", "move", "1", "2".
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Parses into uint64_t first and checks the bound before narrowing, so "65536" for a coordinate
// fails instead of wrapping.
template <typename T>
bool parse_unsigned(std::string_view word, T& out, T max) {
    uint64_t value = 0;
    if (!parse_whole_number(word, value) || value > static_cast<uint64_t>(max)) return false;
    out = static_cast<T>(value);
    return true;
}

// Reads one event line after its "@F"; Invalid, with what is wrong, when it is no event.
Result<ReplayEvent> parse_event(const std::vector<std::string_view>& w, uint64_t pass) {
    // These reasons carry no file name or line; parse_replay prefixes both.
    const auto bad = [](std::string why) { return Error{ErrorKind::Invalid, std::move(why)}; };
    ReplayEvent event;
    event.pass = pass;
    // w[0] is the "@PASS" word, so the event's name is w[1].
    if (w.size() < 2) return bad("missing event after the pass number");
    if (w[1] == "tick") {
        if (w.size() != 3) return bad("tick takes one value");
        event.is_tick = true;
        if (!parse_unsigned<uint32_t>(w[2], event.tick, UINT32_MAX)) return bad("bad tick value");
        return event;
    }
    for (const EventKind& kind : kKinds) {
        if (w[1] != kind.name) continue;
        // The word count must match exactly. "@5 move 3" has three words where four are needed, so
        // it fails with "move takes 2 values".
        if (static_cast<int>(w.size()) != 2 + kind.args) {
            return bad(std::string(kind.name) + " takes " + std::to_string(kind.args) + " values");
        }
        event.message.id = kind.id;
        if (kind.args == 2) {
            int x = 0, y = 0;
            // Each coordinate must be 0..65535 before the pair is packed into the message's point.
            if (!parse_unsigned<int>(w[2], x, 65535) || !parse_unsigned<int>(w[3], y, 65535)) {
                return bad("bad coordinates");
            }
            event.message.point = pack_point(x, y);
        } else if (kind.args == 1) {
            // Key codes are limited to 0..255.
            if (!parse_unsigned<uint32_t>(w[2], event.message.value, 255))
                return bad("bad key code");
        }
        return event;
    }
    return bad("unknown event '" + std::string(w[1]) + "'");
}

}  // namespace

Result<Replay> parse_replay(std::string_view text, std::string_view name) {
    Replay replay;
    int line_number = 0;
    bool header_seen = false;
    uint64_t last_pass = 0;
    size_t pos = 0;
    // Lines are split by hand. Because pos jumps past each '\n', a trailing newline ends the loop
    // without adding an empty extra line.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        // A '\r' before the '\n' is dropped, so CRLF files parse like LF files.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // line_number counts blank and comment lines too, so a reason points at the file's own
        // line.
        auto fail = [&](const std::string& why) {
            return Error{ErrorKind::Invalid,
                         std::string(name) + ":" + std::to_string(line_number) + ": " + why};
        };
        const auto w = split_words(line);
        // w[0][0] is always readable because split_words yields no empty words. A '#' only starts
        // a comment as the first word, so "seed 4 # x" fails.
        if (w.empty() || w[0][0] == '#') continue;
        // The header must be the first line that is neither blank nor a comment.
        if (!header_seen) {
            if (w.size() != 2 || w[0] != "vasul-replay" || w[1] != "1") {
                return fail("expected the header 'vasul-replay 1'");
            }
            header_seen = true;
            continue;
        }
        // A seed may appear anywhere after the header; a later seed line replaces an earlier one.
        if (w[0] == "seed") {
            uint32_t seed = 0;
            if (w.size() != 2 || !parse_unsigned<uint32_t>(w[1], seed, UINT32_MAX)) {
                return fail("seed takes one number");
            }
            replay.seed = seed;
            continue;
        }
        if (w[0][0] != '@') return fail("expected '@PASS EVENT', 'seed N' or a comment");
        uint64_t pass = 0;
        // The pass number is capped at UINT64_MAX / 2.
        if (!parse_unsigned<uint64_t>(w[0].substr(1), pass, UINT64_MAX / 2)) {
            return fail("bad pass number");
        }
        // Equal pass numbers are allowed, so several events can share a pass in file order.
        if (pass < last_pass) return fail("pass numbers must not decrease");
        last_pass = pass;
        const Result<ReplayEvent> event = parse_event(w, pass);
        if (!event) return fail(event.error().reason);
        replay.events.push_back(*event);
    }
    if (!header_seen) {
        return Error{ErrorKind::Invalid,
                     std::string(name) + ":1: expected the header 'vasul-replay 1'"};
    }
    return replay;
}

Result<Replay> load_replay(const std::filesystem::path& file) {
    const FileBytes read = read_file_bytes(file, kMaxReplayBytes);
    // The read's error kind is kept, so a missing file stays Missing.
    if (!read) return Error{read.error().kind, file.string() + " " + read.error().reason};
    // The bytes are viewed as text without a copy. This is enough because a Replay holds only
    // numbers, so nothing refers to the buffer after parsing.
    const std::string_view text(reinterpret_cast<const char*>(read->data()), read->size());
    return parse_replay(text, file.string());
}

// The reverse of parse_event for kKinds entries, without the "@PASS" word. A key-down with value
// 65 gives "keydown 65"; ids not in the table give nothing.
std::optional<std::string> format_message(const Message& m) {
    for (const EventKind& kind : kKinds) {
        if (m.id != kind.id) continue;
        std::string line = kind.name;
        if (kind.args == 2) {
            line += " " + std::to_string(point_x(m.point)) + " " + std::to_string(point_y(m.point));
        } else if (kind.args == 1) {
            line += " " + std::to_string(m.value);
        }
        return line;
    }
    return std::nullopt;
}

}  // namespace platform
