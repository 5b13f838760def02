/*
 * Times decoding one picture slice from the pack's picture archive in two ways. The bare stb_image
 * decode uses slice bytes extracted once. The sprite sheet's load extracts the slice again on
 * every iteration. Both read the same archive, written on first use and shared by the two
 * benchmarks.
 */
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include "gfx/archive.h"
#include "gfx/sprite_sheet.h"
#include "support/fixture_pack.h"

namespace {

// A real-size picture archive (19 slices of 640 x 480) written once for all benchmarks.
const platform::FolderPackSource& archive_files() {
    static const platform::FolderPackSource files = [] {
        auto d = fixture::make_temp_dir("bench-archive");
        fixture::write_pack(d);
        return platform::FolderPackSource(d);
    }();
    return files;
}

}  // namespace

static void BM_DecodeBmpBaseline(benchmark::State& state) {
    // The slice is extracted before the loop, so only the decode to four channels per pixel is
    // timed.
    const auto bytes = gfx::extract_slice(archive_files(), gfx::kPictureArchive, 5, 19);
    for (auto _ : state) {
        int w, h, n;
        stbi_uc* p =
            stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &n, 4);
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
}
BENCHMARK(BM_DecodeBmpBaseline);

static void BM_LoadPicture(benchmark::State& state) {
    gfx::SpriteSheet sheet;
    for (auto _ : state) {
        // Extraction sits inside the loop here, so this figure covers reading the slice from the
        // archive as well as loading it.
        const auto bytes = gfx::extract_slice(archive_files(), gfx::kPictureArchive, 5, 19);
        benchmark::DoNotOptimize(sheet.load_picture(*bytes));
        benchmark::DoNotOptimize(sheet.surface());
    }
}
BENCHMARK(BM_LoadPicture);
