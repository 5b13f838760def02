/*
 * Builds the suite's fake game data and its colours are computed from slice, piece and cell
 * numbers, so tests can tell which tile or cell was drawn. The data covers 640 × 480 pictures in
 * 80-pixel tiles, sprite sheets of solid-coloured cells, and sound files whose content is only a
 * format tag and filler. pack_files builds the set once per process, or reads a serialised copy
 * kept beside the test binary and keyed to it. The write helpers and make_data_folder copy those
 * bytes into fresh temporary folders.
 */
#include "support/fixture_pack.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>

#include "gfx/archive.h"
#include "gfx/text.h"
#include "packwriter/packwriter.h"
#include "platform/executable.h"
#include "platform/player_files.h"
#include "sound/sound.h"

namespace fixture {

namespace {

// Creates missing parent folders, truncates any existing file, and throws with the path if the
// write fails.
void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A sheet of `count` cells of one size, each filled with its own colour, anchored top-left,
// laid out `per_row` to a row.
gfx::Surface solid_sheet(int piece, int count, int w, int h, int per_row = 16) {
    // A new row opens every per_row cells, so 127 cells at 16 to a row make 8 rows, the last
    // holding 15.
    std::vector<std::vector<pack::SheetCell>> rows;
    for (int i = 0; i < count; ++i) {
        if (i % per_row == 0) rows.emplace_back();
        rows.back().push_back({gfx::Surface(w, h, cell_colour(piece, i)), {0, 0}});
    }
    return pack::compose_sheet(rows);
}

// Puts every cell in a single row, each with its own width and height and anchored top-left.
gfx::Surface sized_sheet(int piece, const std::vector<std::pair<int, int>>& sizes) {
    std::vector<std::vector<pack::SheetCell>> rows(1);
    for (size_t i = 0; i < sizes.size(); ++i) {
        rows[0].push_back(
            {gfx::Surface(sizes[i].first, sizes[i].second, cell_colour(piece, static_cast<int>(i))),
             {0, 0}});
    }
    return pack::compose_sheet(rows);
}

}  // namespace

// Red encodes the slice, green the 80-pixel tile column and blue the tile row: slice 2 at (170,
// 90) gives red 34, green 65 and blue 43.
uint32_t picture_pixel(int slice, int x, int y) {
    const uint32_t r = static_cast<uint32_t>(slice * 12 + 10);
    const uint32_t g = static_cast<uint32_t>((x / 80) * 30 + 5);
    const uint32_t b = static_cast<uint32_t>((y / 80) * 40 + 3);
    return (r << 16) | (g << 8) | b;
}

gfx::Surface picture(int slice) {
    gfx::Surface s(640, 480);
    // Filled a tile's width at a time: every process of the suite builds 16 of these.
    for (int y = 0; y < 480; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < 640; x += 80) std::fill_n(row + x, 80, picture_pixel(slice, x, y));
    }
    return s;
}

// Red grows by 15 with the piece and green by 3 with the cell, with blue fixed at 0x80: piece 3,
// cell 2 gives red 85 and green 6.
uint32_t cell_colour(int piece, int cell) {
    return (static_cast<uint32_t>(40 + piece * 15) << 16) | (static_cast<uint32_t>(cell * 3) << 8) |
           0x80u;
}

// Widths cycle through 6 to 10 pixels.
int glyph_width(int glyph) {
    return 6 + glyph % 5;
}

// Font cells are 12 pixels high, 16 to a row, coloured as cells of the font piece.
gfx::Surface font_piece(const std::vector<int>& widths) {
    std::vector<std::vector<pack::SheetCell>> rows;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i % 16 == 0) rows.emplace_back();
        rows.back().push_back(
            {gfx::Surface(widths[i], 12, cell_colour(gfx::kFontPiece, static_cast<int>(i))),
             {0, 0}});
    }
    return pack::compose_sheet(rows);
}

// Throws with the loader's reason if the sheet refuses the composed font.
gfx::SpriteSheet font_sheet(const std::vector<int>& widths) {
    gfx::SpriteSheet sheet;
    if (const platform::Result<void> loaded = sheet.load_sheet(font_piece(widths)); !loaded)
        throw std::runtime_error("the font sheet: " + loaded.error().reason);
    return sheet;
}

// Gives the colour of this character's font cell, so a test can find where a glyph was drawn.
uint32_t glyph_colour(char ch) {
    return cell_colour(gfx::kFontPiece, gfx::glyph_index(ch));
}

// Builds thirteen pieces, numbered by their place in the vector. Pieces 4 and 5 are whole pictures
// marked in place rather than grids of cells. The 320 × 400 one holds 4 × 5 tiles of 80 pixels,
// coloured as cells (y / 80) × 4 + x / 80, 0 to 19.
std::vector<gfx::Surface> sheet_pieces() {
    std::vector<gfx::Surface> p;
    p.push_back(sized_sheet(
        0, {{112, 39}, {137, 39}, {137, 41}, {137, 39}, {183, 40}, {137, 41}, {137, 44}}));
    p.push_back(solid_sheet(1, 4, 47, 23, 2));
    p.push_back(solid_sheet(2, 4, 23, 23, 2));
    p.push_back(solid_sheet(3, 4, 80, 80));
    p.push_back(pack::mark_picture_in_place(gfx::Surface(80, 80, cell_colour(4, 0)), {}));
    gfx::Surface thumbs(320, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) thumbs.set_pixel(x, y, cell_colour(5, (y / 80) * 4 + x / 80));
    p.push_back(pack::mark_picture_in_place(std::move(thumbs), {}));
    p.push_back(solid_sheet(6, 2, 47, 23, 1));
    p.push_back(solid_sheet(7, 1, 320, 100));
    p.push_back(solid_sheet(8, 4, 60, 60));
    std::vector<int> widths;
    for (int i = 0; i < gfx::kFontGlyphs; ++i) widths.push_back(glyph_width(i));
    p.push_back(font_piece(widths));
    p.push_back(solid_sheet(10, 127, 6, 10));
    p.push_back(solid_sheet(11, 6, 20, 30));
    p.push_back(solid_sheet(12, 3, 6, 6));
    return p;
}

namespace {

// Lists the music files in order and then the effect file, the set that write_sounds copies.
std::array<const char*, sound::kMusicFiles.size() + 1> sound_names() {
    std::array<const char*, sound::kMusicFiles.size() + 1> names{};
    std::copy(sound::kMusicFiles.begin(), sound::kMusicFiles.end(), names.begin());
    names.back() = sound::kEffectFile;
    return names;
}

platform::SharedBytes shared(std::vector<uint8_t> bytes) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// Each sound starts with its format's tag, which is all the headless device looks at.
void add_sounds(platform::PackFiles& files) {
    // Each sound is its four tag bytes followed by filler. Music file i is 100 + i bytes long, so
    // no two music files match.
    const auto tagged = [](const char* tag, size_t size, uint8_t filler) {
        std::vector<uint8_t> bytes(size, filler);
        std::copy(tag, tag + 4, bytes.begin());
        return shared(std::move(bytes));
    };
    for (size_t i = 0; i < sound::kMusicFiles.size(); ++i) {
        files[sound::kMusicFiles[i]] = tagged("OggS", 100 + i, 'm');
    }
    files[sound::kEffectFile] = tagged("RIFF", 64, 'w');
}

platform::PackFiles build_pack() {
    std::vector<gfx::Surface> pictures;
    for (int n = 0; n < gfx::kPictureCount; ++n) pictures.push_back(picture(n));
    auto pictures_archive = pack::build_picture_archive(pictures);
    if (!pictures_archive)
        throw std::runtime_error("fixture pack: " + pictures_archive.error().reason);
    auto sheets_archive = pack::build_sheet_archive(sheet_pieces());
    if (!sheets_archive) throw std::runtime_error("fixture pack: " + sheets_archive.error().reason);
    platform::PackFiles files;
    files[gfx::kPictureArchive] = shared(std::move(*pictures_archive));
    files[gfx::kSheetArchive] = shared(std::move(*sheets_archive));
    add_sounds(files);
    return files;
}

}  // namespace

namespace {

// Building the pack costs every test process a good part of its time, so the first process
// keeps a copy beside the test binary and the others read it. The copy is named after the
// binary's own size and time: a relinked binary, whose fixture may differ, never reads it.
std::filesystem::path cache_file() {
    namespace fs = std::filesystem;
    const fs::path binary = platform::executable_path();
    const platform::Result<platform::FileStamp> stamp = platform::stamp_file(binary);
    // Without the binary's path or stamp there is nothing to key the copy on, and the empty path
    // makes cached_pack build every time.
    if (binary.empty() || !stamp) return {};
    return binary.parent_path() / (".fixture-pack-" + std::to_string(stamp->size) + "-" +
                                   std::to_string(stamp->modified_ns));
}

// Each file as its name, a zero byte, its length in eight bytes and its bytes.
std::string serialise(const platform::PackFiles& files) {
    std::string out;
    for (const auto& [name, bytes] : files) {
        out.append(name).push_back('\0');
        // Stores the length low byte first, so 300 bytes become 44, 1 and six zeros.
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(bytes->size() >> (8 * i)));
        out.append(bytes->begin(), bytes->end());
    }
    return out;
}

// Gives nullopt for a name with no zero after it, fewer than eight length bytes, or a length past
// the end. Empty input gives an empty set, and a repeated name keeps its last bytes.
std::optional<platform::PackFiles> deserialise(std::span<const uint8_t> in) {
    platform::PackFiles files;
    while (!in.empty()) {
        const auto zero = std::find(in.begin(), in.end(), uint8_t{0});
        const size_t end = static_cast<size_t>(zero - in.begin());
        // With the zero found, end is below in.size(), so this count of bytes after the zero never
        // wraps.
        if (zero == in.end() || in.size() - end - 1 < 8) return std::nullopt;
        std::string name(in.begin(), zero);
        in = in.subspan(end + 1);
        uint64_t size = 0;
        for (size_t i = 0; i < 8; ++i) size |= uint64_t{in[i]} << (8 * i);
        in = in.subspan(8);
        if (size > in.size()) return std::nullopt;
        files[std::move(name)] = shared(
            std::vector<uint8_t>(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(size)));
        in = in.subspan(size);
    }
    return files;
}

platform::PackFiles cached_pack() {
    const std::filesystem::path cache = cache_file();
    if (cache.empty()) return build_pack();
    // A copy is used only if it reads back whole and holds both archives; anything else falls
    // through to building.
    if (const platform::FileBytes kept = platform::read_file_bytes(cache); kept) {
        if (auto files = deserialise(*kept);
            files && files->contains(gfx::kPictureArchive) && files->contains(gfx::kSheetArchive))
            return std::move(*files);
    }
    platform::PackFiles files = build_pack();
    // Copies for earlier builds of the binary go; the new one is written whole or not at all,
    // and a failure only means that the next process builds the pack too.
    std::error_code ec;
    // The error_code overloads keep a folder that cannot be listed, or a file that cannot be
    // removed, from throwing. Names ending in .tmp are left in place.
    for (const auto& entry : std::filesystem::directory_iterator(cache.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".fixture-pack-") && entry.path() != cache && !name.ends_with(".tmp"))
            std::filesystem::remove(entry.path(), ec);
    }
    // The pack just built is returned whether or not the copy was written.
    static_cast<void>(platform::replace_file(cache, serialise(files)));
    return files;
}

}  // namespace

// Built on the first call and shared by every later call in the process.
const platform::PackFiles& pack_files() {
    static const platform::PackFiles files = cached_pack();
    return files;
}

// Writes only the two archives; at throws if either is absent.
void write_pack(const std::filesystem::path& dir) {
    for (const char* name : {gfx::kPictureArchive, gfx::kSheetArchive}) {
        write_bytes(dir / name, *pack_files().at(name));
    }
}

void write_sounds(const std::filesystem::path& dir) {
    for (const char* name : sound_names()) write_bytes(dir / name, *pack_files().at(name));
}

// The process id and a counter keep folders apart across parallel processes and repeated calls,
// and remove_all clears anything left under the same name.
std::filesystem::path make_temp_dir(const char* tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("vasul-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path make_data_folder(const char* tag, const std::filesystem::path& generated) {
    namespace fs = std::filesystem;
    const fs::path dir = make_temp_dir(tag);
    // A generated folder holding both bitmaps is copied, except vasul.ini and names starting with
    // a dot; otherwise the fixture archives and sounds are written.
    if (fs::exists(generated / "image/data.bmp") && fs::exists(generated / "image/dat2.bmp")) {
        for (const auto& entry : fs::directory_iterator(generated)) {
            const std::string name = entry.path().filename().string();
            if (name == "vasul.ini" || name.starts_with(".")) continue;
            fs::copy(entry.path(), dir / name, fs::copy_options::recursive);
        }
    } else {
        write_pack(dir);
        write_sounds(dir);
    }
    return dir;
}

// Reads the whole file as raw bytes, with no line-ending conversion.
std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace fixture
