/*
 * Creates a folder and its missing parents, turning a filesystem error into a Failed result.
 */
#include <system_error>

#include "platform/backend.h"
#include "platform/player_files.h"

namespace platform {

Result<void> make_folders(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists gives no error.
    if (!ec) return {};
    return Error{ErrorKind::Failed,
                 "cannot create the folder " + utf8_text(folder) + ": " + ec.message()};
}

}  // namespace platform
