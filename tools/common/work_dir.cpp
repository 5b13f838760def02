/*
 * Makes a unique temporary folder through mkdtemp, which fills in the XXXXXX in place, then links
 * into it those data files that exist.
 */
#include "common/work_dir.h"

#include <stdlib.h>

#include <string>

namespace tools {

namespace fs = std::filesystem;

fs::path make_work_dir(const fs::path& data, std::string_view name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    for (const char* file : {"image", "ogg", "wave", "vasul.spt"}) {
        std::error_code ec;
        // Absolute targets keep the links valid from inside the new folder; a link that fails is
        // skipped.
        if (fs::exists(data / file)) fs::create_symlink(fs::absolute(data / file), dir / file, ec);
    }
    return dir;
}

}  // namespace tools
