#pragma once
#include <filesystem>
#include <string_view>

// The folder a tool plays the headless game in: fresh under the system's temporary folder,
// holding links to the data pack's files, so that the game's vasul.ini stays out of the pack's
// folder. The tool writes the vasul.ini it wants there.
namespace tools {

// A new folder named NAME-XXXXXX that links the pack's image/, ogg/, wave/ and vasul.spt from
// `data` (those it has); an empty path when the folder can't be made.
std::filesystem::path make_work_dir(const std::filesystem::path& data, std::string_view name);

}  // namespace tools
