/*
 * Turns the command-line arguments into a Request, then produces each requested output in a fixed
 * order: the data pack, the hicolor icons, the web icons, the Windows icon and the settings file.
 * The first output that fails stops the rest, and its reason is printed with exit status 1. An
 * unknown option, a missing value or asking for no output gives status 2, and help gives 0.
 * run_guarded turns anything thrown along the way into a message and status 1.
 */
#include "assetgen/cli.h"

#include <exception>

#include "assetgen/icons.h"
#include "assetgen/pack_builder.h"
#include "packwriter/packwriter.h"

namespace assetgen {

namespace {

constexpr const char* kUsage =
    "usage: assetgen [--out DIR] [--pictures FILE...] [--icons DIR] [--web-icons DIR]\n"
    "                [--windows-icon FILE] [--settings FILE]\n"
    "\n"
    "  --out DIR         write the data pack into DIR: image/data.bmp, image/dat2.bmp,\n"
    "                    ogg/*.ogg, wave/in.wav and vasul.spt (the same bytes every run),\n"
    "                    and the default vasul.ini unless DIR already holds one\n"
    "  --pictures FILE.. up to eight PNG or JPEG pictures that become the reward pictures\n"
    "                    1, 2, ... (stages 1 to 5 play the first five) and their thumbnails;\n"
    "                    each is cropped to 4:3 around its middle and scaled to 640 x 480\n"
    "  --icons DIR       write the application icon as DIR/hicolor/NxN/apps/" VASUL_APP_ID
    ".png\n"
    "                    in 32, 48, 64, 128 and 256 pixels\n"
    "  --web-icons DIR   write the web page's icons as DIR/icon-32.png, icon-192.png and\n"
    "                    icon-512.png\n"
    "  --windows-icon FILE  write the application icon as a Windows .ico file in 16, 24, 32,\n"
    "                    48, 64, 128 and 256 pixels\n"
    "  --settings FILE   write the default settings (the pack's vasul.ini) to FILE\n"
    "  --help            show this text\n";

// The parsed command line; an empty path means that output was not asked for.
struct Request {
    PackOptions options;
    std::string out_dir, icons_dir, web_icons_dir, windows_icon, settings_file;
    // Pictures are left out of this check: they only feed the pack, so a command line holding just
    // --pictures still counts as empty.
    bool empty() const {
        return out_dir.empty() && icons_dir.empty() && web_icons_dir.empty() &&
               windows_icon.empty() && settings_file.empty();
    }
};

// Fills `r` from the arguments; returns 0 to go on, else the exit status.
int parse(const std::vector<std::string>& args, Request& r, std::ostream& out, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value-taking option given as the last argument fails this test and falls through to
        // the unknown-or-incomplete error.
        const bool has_value = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            // Negative means stop with success, which run turns into status 0.
            return -1;
        } else if (arg == "--out" && has_value) {
            r.out_dir = args[++i];
        } else if (arg == "--icons" && has_value) {
            r.icons_dir = args[++i];
        } else if (arg == "--web-icons" && has_value) {
            r.web_icons_dir = args[++i];
        } else if (arg == "--windows-icon" && has_value) {
            r.windows_icon = args[++i];
        } else if (arg == "--settings" && has_value) {
            r.settings_file = args[++i];
        } else if (arg == "--pictures") {
            // Takes each following argument until one starts with "--". For example, "--pictures
            // a.png b.jpg --out d" takes two files and leaves --out for the loop. A repeated
            // --pictures adds to the same list.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                r.options.pictures.emplace_back(args[++i]);
            if (r.options.pictures.empty()) {
                err << "assetgen: --pictures needs at least one file\n";
                return 2;
            }
        } else {
            err << "assetgen: unknown or incomplete option " << arg << "\n" << kUsage;
            return 2;
        }
    }
    // Reached only after every argument parsed, so any output option prevents this usage error.
    if (r.empty()) {
        err << kUsage;
        return 2;
    }
    return 0;
}

// A failure found while the pack is still being made: nothing has been written yet.
platform::Error nothing_written(platform::Error error) {
    error.reason += "; nothing written";
    return error;
}

// The pack: everything painted and encoded first, then written.
platform::Result<void> write_art(const Request& r) {
    // Painting and encoding finish before write_pack runs, so a failure at either stage leaves the
    // folder untouched; the reason is tagged accordingly.
    auto art = build_artwork(r.options);
    if (!art) return nothing_written(art.error());
    auto files = build_pack(*art, r.options);
    if (!files) return nothing_written(files.error());
    return write_pack(r.out_dir, *files);
}

platform::Result<void> write_settings(const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name has no parent and uses the current directory; ec stays clear then.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return platform::fail(platform::ErrorKind::Failed, "cannot write " + file.string());
    const std::string ini = default_settings();
    auto written = pack::write_file_atomically(file.string(), {ini.begin(), ini.end()});
    if (!written) return platform::fail(written.error().kind, "cannot write " + file.string());
    return {};
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request r;
    // Any nonzero status ends the run here: -1 after the help text becomes 0, and 2 is passed on.
    if (const int status = parse(args, r, out, err)) return status < 0 ? 0 : status;
    platform::Result<void> done;
    // Each later step runs only while every earlier one succeeded, so the first failure is the one
    // reported.
    if (!r.out_dir.empty()) done = write_art(r);
    if (done && !r.icons_dir.empty()) done = write_icons(r.icons_dir, VASUL_APP_ID);
    if (done && !r.web_icons_dir.empty()) done = write_web_icons(r.web_icons_dir);
    if (done && !r.windows_icon.empty()) done = write_windows_icon(r.windows_icon);
    if (done && !r.settings_file.empty()) done = write_settings(r.settings_file);
    if (done) return 0;
    err << "assetgen: " << done.error().reason << "\n";
    return 1;
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Wrapping run means an exception from parsing or from any writer becomes status 1 instead of
    // leaving the function.
    return run_guarded([&] { return run(args, out, err); }, err);
}

int run_guarded(const std::function<int()>& step, std::ostream& err) {
    try {
        return step();
    } catch (const std::exception& e) {
        err << "assetgen: " << e.what() << "\n";
    } catch (...) {
        err << "assetgen: unknown error\n";
    }
    return 1;
}

}  // namespace assetgen
