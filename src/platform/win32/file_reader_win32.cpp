// The Windows side of the data file reader: the same refusals as on POSIX systems, through
// wide paths so that any folder name works.
#include <windows.h>

#include <algorithm>

#include "platform/file_reader.h"
#include "platform/win32/text.h"

namespace platform {

namespace {

constexpr DWORD kReadChunk = 1u << 20;  // ReadFile takes 32-bit counts

// handle_ keeps the HANDLE as an integer; this turns it back for the Win32 calls.
HANDLE handle_of(intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

std::string what_it_is(HANDLE h) {
    switch (GetFileType(h)) {
        case FILE_TYPE_PIPE:
            return "is a named pipe";
        case FILE_TYPE_CHAR:
            return "is a device";
        // This case also covers disk files whose information could not be read, since they reach
        // here from the same check.
        default:
            return "is not a regular file";
    }
}

}  // namespace

FileReader::FileReader(const std::filesystem::path& path) {
    // Others may read, replace or delete the file while we hold it, as on POSIX systems.
    const HANDLE h = CreateFileW(path.wstring().c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        // Both codes count as missing: ERROR_PATH_NOT_FOUND comes when a folder on the way is
        // absent.
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
            fail(ErrorKind::Missing, "is missing");
        } else {
            fail(ErrorKind::Failed, "cannot be opened: " + win32::system_message(e));
        }
        return;
    }
    // Stored before the checks below, so a refused file's handle is still held by the reader.
    handle_ = reinterpret_cast<intptr_t>(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) {
        fail(ErrorKind::NotAFile, what_it_is(h));
        return;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory open at all, so it is refused here as a
    // directory rather than failing to open.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        fail(ErrorKind::NotAFile, "is a directory");
        return;
    }
    // The two 32-bit halves joined: high 1 and low 0 give 4 GiB.
    size_ = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

void FileReader::close_handle() {
    CloseHandle(handle_of(handle_));
}

bool FileReader::seek(uint64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    // LONGLONG is signed, so offsets above INT64_MAX are refused before SetFilePointerEx could
    // take them as negative.
    return offset <= static_cast<uint64_t>(INT64_MAX) &&
           SetFilePointerEx(handle_of(handle_), at, nullptr, FILE_BEGIN);
}

// filled is where reading resumes and grows with each read; the loop ends when the buffer is full
// or ReadFile gives zero bytes at the end of the file, leaving filled short of the buffer's size.
Result<void> FileReader::read_into(std::vector<uint8_t>& buffer, size_t& filled) {
    const HANDLE h = handle_of(handle_);
    while (filled < buffer.size()) {
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(buffer.size() - filled, kReadChunk));
        DWORD got = 0;
        if (!ReadFile(h, buffer.data() + filled, ask, &got, nullptr))
            return Error{ErrorKind::Failed, win32::system_message(GetLastError())};
        if (got == 0) break;
        filled += got;
    }
    return {};
}

}  // namespace platform
