/*
 * Reads pack files from a folder through the file readers, or from a map of names to shared bytes
 * in memory. The memory side reports Missing for an absent name, TooLarge past a limit and Short
 * for a range the file lacks, while a head read just stops at the end.
 */
#include "platform/pack_source.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

Error missing() {
    return {ErrorKind::Missing, "is missing"};
}

// Callers check first and count against the size first, so both iterators stay inside the vector.
FileBytes copy_of(const std::vector<uint8_t>& bytes, uint64_t first, uint64_t count) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(first);
    return std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

FileBytes FolderPackSource::read(std::string_view name, uint64_t max_bytes) const {
    return read_file_bytes(path(name), max_bytes);
}

FileBytes FolderPackSource::read_range(std::string_view name, uint64_t first,
                                       uint64_t count) const {
    return read_file_range(path(name), first, count);
}

FileBytes FolderPackSource::read_head(std::string_view name, uint64_t count) const {
    // A head read needs no range check, because FileReader::read gives fewer bytes when the file
    // ends.
    return FileReader(path(name)).read(0, count);
}

FileLength FolderPackSource::size(std::string_view name) const {
    // The size is what the file held when opened; a missing or non-regular file gives the reader's
    // error.
    const FileReader file(path(name));
    if (!file.is_open()) return file.error();
    return file.size();
}

std::string FolderPackSource::shown(std::string_view name) const {
    // Normalizing folds dots without touching the disk: folder "." and name "vasul.spt" give
    // "./vasul.spt", shown as "vasul.spt".
    return path(name).lexically_normal().string();
}

std::string FolderPackSource::shown_in_full(std::string_view folder) const {
    std::error_code ec;
    // When absolute fails, the relative path is shown instead.
    const std::filesystem::path full = std::filesystem::absolute(path(folder), ec);
    return (ec ? path(folder) : full).lexically_normal().string();
}

void MemoryPackSource::put(std::string name, std::vector<uint8_t> bytes) {
    files_[std::move(name)] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void MemoryPackSource::remove(std::string_view name) {
    if (const auto it = files_.find(name); it != files_.end()) files_.erase(it);
}

const std::vector<uint8_t>* MemoryPackSource::find(std::string_view name) const {
    const auto it = files_.find(name);
    // A null pointer taken in through the PackFiles constructor counts as no file.
    return it == files_.end() || !it->second ? nullptr : it->second.get();
}

FileBytes MemoryPackSource::read(std::string_view name, uint64_t max_bytes) const {
    const std::vector<uint8_t>* bytes = find(name);
    if (!bytes) return missing();
    if (bytes->size() > max_bytes) {
        return Error{ErrorKind::TooLarge, "is larger than " + std::to_string(max_bytes) + " bytes"};
    }
    return copy_of(*bytes, 0, bytes->size());
}

FileBytes MemoryPackSource::read_range(std::string_view name, uint64_t first,
                                       uint64_t count) const {
    const std::vector<uint8_t>* bytes = find(name);
    if (!bytes) return missing();
    // Testing count > size - first cannot overflow, and first is checked first so the subtraction
    // stays positive: size 10, first 8, count 3 is Short.
    if (first > bytes->size() || count > bytes->size() - first) {
        return Error{ErrorKind::Short, "ends before the bytes asked for"};
    }
    return copy_of(*bytes, first, count);
}

FileBytes MemoryPackSource::read_head(std::string_view name, uint64_t count) const {
    const std::vector<uint8_t>* bytes = find(name);
    if (!bytes) return missing();
    // The count is clamped to the file's length, so asking past the end gives the whole file.
    return copy_of(*bytes, 0, std::min<uint64_t>(count, bytes->size()));
}

FileLength MemoryPackSource::size(std::string_view name) const {
    const std::vector<uint8_t>* bytes = find(name);
    if (!bytes) return missing();
    return static_cast<uint64_t>(bytes->size());
}

std::string MemoryPackSource::shown_in_full(std::string_view folder) const {
    return std::string(folder) + " (in memory)";
}

}  // namespace platform
