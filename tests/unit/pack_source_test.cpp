/*
 * Checks that the folder-backed and memory-backed pack sources behave alike. Both hold the same
 * two files, a ten-byte "sub/ten" and an empty "empty". Each read is run on both sources and must
 * give the same bytes or error kind, and the same message from why_not. Further tests cover the
 * independence of copied memory packs and how each source names a file in messages.
 */
#include "platform/pack_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/fixture_pack.h"
#include "support/results.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;

// A failed read gives an empty string, so the bytes check is compared even when an error is
// expected.
std::string text(const platform::FileBytes& read) {
    return read ? std::string(read->begin(), read->end()) : std::string();
}

// The same two files on disk and in memory: a test's pack must read as the game's would.
class DataSources : public ::testing::Test {
  protected:
    // The files on disk and the entries in memory are built from the same bytes, so any difference
    // in results comes from the source and not the data.
    DataSources() {
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "sub/ten", std::ios::binary) << "0123456789";
        std::ofstream(dir / "empty", std::ios::binary);
        memory.put("sub/ten", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
        memory.put("empty", {});
    }
    // The temporary folder is removed after each test, so every test starts from the same two
    // files.
    ~DataSources() override { fs::remove_all(dir); }

    fs::path dir = fixture::make_temp_dir("data-source");
    platform::FolderPackSource files{dir};
    platform::MemoryPackSource memory;
};

TEST_F(DataSources, FilesAndMemoryReadAlike) {
    struct Case {
        const char* what;
        platform::FileBytes (*read)(const platform::PackSource&);
        std::optional<ErrorKind> error;
        std::string bytes;
    };
    using S = const platform::PackSource&;
    // The limits are checked on both sides of the ten-byte file. A whole read with limit 10
    // succeeds, but limit 9 is TooLarge. A range at offset 6 of length 4 ends exactly at byte 10,
    // but offset 7 is Short. Offset 11 with length 0 is still Short, and an offset of ~0 is Short
    // even though offset plus length wraps around 64 bits. A head read gives up to its count, so
    // asking for 4095 returns all ten bytes.
    const Case cases[] = {
        {"whole", [](S d) { return d.read("sub/ten", 10); }, std::nullopt, "0123456789"},
        {"whole, too large", [](S d) { return d.read("sub/ten", 9); }, ErrorKind::TooLarge, ""},
        {"whole, empty", [](S d) { return d.read("empty", 0); }, std::nullopt, ""},
        {"whole, missing", [](S d) { return d.read("none", 9); }, ErrorKind::Missing, ""},
        {"range", [](S d) { return d.read_range("sub/ten", 3, 4); }, std::nullopt, "3456"},
        {"range to the end", [](S d) { return d.read_range("sub/ten", 6, 4); }, std::nullopt,
         "6789"},
        {"range past the end", [](S d) { return d.read_range("sub/ten", 7, 4); }, ErrorKind::Short,
         ""},
        {"range after the end", [](S d) { return d.read_range("sub/ten", 11, 0); },
         ErrorKind::Short, ""},
        {"range at a huge offset", [](S d) { return d.read_range("sub/ten", ~0ull, 2); },
         ErrorKind::Short, ""},
        {"range, missing", [](S d) { return d.read_range("none", 0, 1); }, ErrorKind::Missing, ""},
        {"head", [](S d) { return d.read_head("sub/ten", 4); }, std::nullopt, "0123"},
        {"head of a short file", [](S d) { return d.read_head("sub/ten", 4095); }, std::nullopt,
         "0123456789"},
        {"head, missing", [](S d) { return d.read_head("none", 4); }, ErrorKind::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto on_disk = c.read(files);
        const auto in_memory = c.read(memory);
        EXPECT_EQ(error_kind(on_disk), c.error) << why_not(on_disk);
        EXPECT_EQ(text(on_disk), c.bytes);
        EXPECT_EQ(error_kind(in_memory), c.error) << why_not(in_memory);
        EXPECT_EQ(text(in_memory), c.bytes);
        // The messages must match too, not just the kinds.
        EXPECT_EQ(why_not(in_memory), why_not(on_disk));
    }
    for (const platform::PackSource* d : {static_cast<platform::PackSource*>(&files),
                                          static_cast<platform::PackSource*>(&memory)}) {
        EXPECT_EQ(*d->size("sub/ten"), 10u);
        EXPECT_EQ(error_kind(d->size("none")), ErrorKind::Missing);
        EXPECT_EQ(why_not(d->size("none")), "is missing");
    }
    // Only the folder source can hold a directory, so only it is checked for this message.
    EXPECT_EQ(why_not(files.size("sub")), "is a directory") << "only a regular file has a length";
}

// Each game of a test process gets its own copy of the shared pack to change.
TEST_F(DataSources, CopiesOfAMemoryPackChangeAlone) {
    // The copy is changed by replacing a file, removing one and removing a name that does not
    // exist. None of this may touch the original.
    platform::MemoryPackSource copy = memory;
    copy.put("sub/ten", {'x'});
    copy.remove("empty");
    copy.remove("none");
    EXPECT_EQ(text(memory.read("sub/ten", 100)), "0123456789");
    EXPECT_TRUE(memory.read("empty", 0));
    EXPECT_EQ(text(copy.read("sub/ten", 100)), "x");
    EXPECT_EQ(error_kind(copy.read("empty", 0)), ErrorKind::Missing);
}

TEST_F(DataSources, MessagesNameFilesAsThePlayerWould) {
    EXPECT_EQ(platform::FolderPackSource(".").shown("vasul.spt"), "vasul.spt");
    // A folder other than "." shows the normalized full path, while "." and the memory pack show
    // the bare name.
    EXPECT_EQ(files.shown("sub/ten"), (dir / "sub" / "ten").lexically_normal().string());
    const fs::path full = platform::FolderPackSource(".").shown_in_full("image");
    EXPECT_TRUE(full.is_absolute()) << full;
    EXPECT_EQ(full, fs::current_path() / "image");
    EXPECT_EQ(memory.shown("vasul.spt"), "vasul.spt");
}

}  // namespace
