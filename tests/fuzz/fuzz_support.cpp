/*
 * Helpers shared by the fuzz targets: a per-process scratch folder made on first use of
 * scratch_dir and removed when the process exits, byte-exact file writing and reading, a failure
 * reporter that aborts, and a wrapper that runs bytes through archive extraction. write_file makes
 * the parent folders it needs, so targets may write anywhere below the scratch folder.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "gfx/archive.h"
#include "platform/pack_source.h"

namespace fuzz {

namespace {

// Owns the scratch folder; its destructor runs when the fuzzer exits after its time is up.
struct Scratch {
    std::filesystem::path dir;
    // Uses /dev/shm when it exists, else the system temp folder; the process id keeps parallel
    // fuzz runs apart, and leftovers of an earlier run with the same id are removed first.
    Scratch() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        dir = base / ("vasul-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
    }
    // The error-code form keeps the destructor from throwing during exit.
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

// Flushes before aborting because abort does not flush stdio buffers, so the message is not lost.
void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

// A function-local static: built on the first call and destroyed at normal exit, which runs the
// Scratch destructor.
const std::filesystem::path& scratch_dir() {
    static const Scratch scratch;
    return scratch.dir;
}

void write_file(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    write_file(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void write_file(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Throws if the file could not be opened or fully written.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A missing file gives an empty string, since the failed stream reads as an empty range.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stores the bytes as one entry in an in-memory pack and extracts its full range, giving an empty
// vector when extraction refuses.
std::vector<uint8_t> archive_piece(const uint8_t* data, size_t size) {
    platform::MemoryPackSource archive;
    archive.put("piece", std::vector<uint8_t>(data, data + size));
    platform::FileBytes piece =
        gfx::extract_range(archive, "piece", 0, static_cast<uint32_t>(size));
    return piece ? std::move(*piece) : std::vector<uint8_t>();
}

}  // namespace fuzz
