// Who hears of the files the file layer replaces. The browser's page stores the player's files
// from these calls: a replacement it never heard of would be gone at the next visit, and one
// it heard of before the new file was in place would store the old bytes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/player_files.h"
#include "support/fixture_pack.h"

namespace {

namespace fs = std::filesystem;

// Each call: the path told, and what the file held at that moment.
std::vector<std::pair<fs::path, std::string>> heard;

void remember(const fs::path& file) {
    heard.emplace_back(file, fixture::file_text(file));
}

TEST(FileReplacements, TheListenerHearsOfEachNewFileOnceItIsInPlace) {
    const fs::path dir = fixture::make_temp_dir("replacements");
    const fs::path ini = dir / "vasul.ini";
    heard.clear();
    platform::listen_for_replacements(remember);

    // Two quick replacements are two calls, each with its own bytes.
    ASSERT_TRUE(platform::replace_file(ini, "[a]\nx=1\n"));
    ASSERT_TRUE(platform::replace_file(ini, "[a]\nx=2\n"));
    // A replacement that fails leaves the old file, and nothing to hear of.
    platform::DiskCalls bad_rename = platform::real_disk();
    bad_rename.rename = [](const char*, const char*) {
        errno = EROFS;
        return -1;
    };
    EXPECT_FALSE(platform::replace_file(ini, "[a]\nx=3\n", bad_rename));

    platform::listen_for_replacements(nullptr);
    ASSERT_TRUE(platform::replace_file(ini, "[a]\nx=4\n"));

    const std::vector<std::pair<fs::path, std::string>> expected = {{ini, "[a]\nx=1\n"},
                                                                    {ini, "[a]\nx=2\n"}};
    EXPECT_EQ(heard, expected);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
