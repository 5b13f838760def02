/*
 * Cuts BMP files out of the two archives: a byte range from the sheet table, or one of k equal
 * slices of the picture archive. Each piece has its first two bytes overwritten with "BM" before
 * the decoder sees it. check_archives runs the length checks up front, so a short or missing pack
 * is reported once, naming the file and where it was looked for.
 */
#include "gfx/archive.h"

#include "gfx/bmp.h"

namespace gfx {

// The longest headers (14 + 124 bytes) and the largest picture at 32 bits fit in a slice.
static_assert(kMaxSliceBytes >= 138 + kMaxPicturePixels * 4);

namespace {

// The bytes with the first two replaced by the BMP signature.
platform::FileBytes as_bmp(platform::FileBytes read) {
    // A failed read passes through with its own error.
    if (!read) return read;
    if (read->size() < 2) return platform::Error{platform::ErrorKind::Short, "is too short"};
    (*read)[0] = 'B';
    (*read)[1] = 'M';
    return read;
}

}  // namespace

platform::FileBytes extract_range(const platform::PackSource& data, std::string_view archive,
                                  uint32_t first, uint32_t end) {
    // An empty or reversed range, such as first 5 and end 5, is refused before reading, which also
    // keeps end - first from wrapping.
    if (end <= first) return platform::Error{platform::ErrorKind::Short, "is too short"};
    return as_bmp(data.read_range(archive, first, end - first));
}

platform::FileBytes extract_slice(const platform::PackSource& data, std::string_view archive, int n,
                                  int k) {
    // Refusing k <= 0 here also keeps the division below from dividing by zero.
    if (k <= 0 || n < 0 || n >= k) {
        return platform::Error{platform::ErrorKind::Missing, "has no slice " + std::to_string(n)};
    }
    const platform::FileLength length = data.size(archive);
    if (!length) return length.error();
    // For example, a length of 10000000 with k 19 gives a slice of 526315 bytes, and the last 5
    // bytes are never read.
    const uint64_t slice = *length / static_cast<uint64_t>(k);
    // Checked before any byte is read, so a huge archive costs no memory.
    if (slice > kMaxSliceBytes) {
        return platform::Error{platform::ErrorKind::TooLarge,
                               "is longer than any picture the game draws"};
    }
    // Short, and so empty, when the archive shrank since its length was taken.
    return as_bmp(data.read_range(archive, static_cast<uint64_t>(n) * slice, slice));
}

platform::Result<void> check_archives(const platform::PackSource& data) {
    const auto unusable = [&](const char* name, platform::ErrorKind kind, const std::string& what) {
        return platform::Error{kind, std::string(name) + " " + what + " (looked for in " +
                                         data.shown_in_full("image") + ")"};
    };
    const platform::FileLength pictures = data.size(kPictureArchive);
    if (!pictures) return unusable(kPictureArchive, pictures.error().kind, pictures.error().reason);
    if (*pictures < kPictureCount * 54u)
        return unusable(kPictureArchive, platform::ErrorKind::Short, "is too short");
    const platform::FileLength sheets = data.size(kSheetArchive);
    if (!sheets) return unusable(kSheetArchive, sheets.error().kind, sheets.error().reason);
    // The sheet archive must reach the end of the last piece, byte 5574224.
    if (*sheets < kPieceTable.back().end)
        return unusable(kSheetArchive, platform::ErrorKind::Short, "is too short");
    return {};
}

}  // namespace gfx
