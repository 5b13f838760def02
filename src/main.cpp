// The command line: finds the game's files, picks a backend, wraps it for replays, recordings
// and frame dumps, and runs the game.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/data_paths.h"
#include "app/game.h"
#include "app/harness.h"
#include "app/shell.h"
#include "base/numbers.h"
#include "gfx/archive.h"
#include "platform/backend.h"
#include "platform/headless/headless_platform.h"
#include "platform/heap.h"
#include "platform/log.h"
#include "platform/pack_source.h"
#include "platform/player_files.h"
#include "platform/replay.h"
#include "settings/settings.h"

#ifndef VASUL_VERSION
// The version "--version" prints when the build defines none.
#define VASUL_VERSION "dev"
#endif
// Where an install keeps the pack: relative to the program's folder, and in the prefix. A build
// that installs nothing looks in neither.
#ifndef VASUL_INSTALL_DATA_REL
#define VASUL_INSTALL_DATA_REL ""
#endif
#ifndef VASUL_INSTALL_DATA_DIR
#define VASUL_INSTALL_DATA_DIR ""
#endif

namespace {

constexpr const char* kUsage =
    "usage: vasul [options]\n"
    "Plays from the data pack (image/, ogg/, wave/, vasul.spt) in the current folder, or from\n"
    "the one installed with the game; settings and scores go to vasul.ini.\n"
    "\n"
    "  --fullscreen       play full screen this time (Alt+Enter or F11 switch and remember)\n"
    "  --windowed         play in a window this time\n"
    "  --data DIR         read the data pack from DIR and keep vasul.ini there\n"
    "  --ini FILE         keep the settings and scores in FILE\n"
    "  --headless         no window and no sound device, virtual clock\n"
    "  --seed N           seed the random generator with N instead of the clock\n"
    "  --replay FILE      post the messages of FILE\n"
    "  --record FILE      write the seed, every message taken and the clock to FILE\n"
    "  --frames N         stop after N passes of the main loop\n"
    "  --dump-frames DIR  write every presented frame as DIR/frame-NNNNNN.bmp\n"
    "  --dump-every K     with --dump-frames: only passes that are multiples of K\n"
    "  --tick-ms MS       headless: the clock advances MS per pass (default 16)\n"
    "  --help, --version\n";

struct CommandLine {
    std::optional<bool> fullscreen;  // for this run only; else as the player last chose
    app::FileOptions files;
    bool headless = false;
    std::optional<uint32_t> seed;
    std::string replay;
    std::string record;
    // Zero means no limit: the loop's pass callback checks max_passes only when it is nonzero.
    uint64_t frames = 0;
    std::string dump_dir;
    // One writes a frame on every pass; K writes only the passes that are multiples of K.
    uint64_t dump_every = 1;
    // Goes both to the headless backend's clock and to the harness, so a headless run and its
    // recording agree on the step.
    uint32_t tick_ms = 16;
};

// Fills options from argv; returns an exit status when the program should stop now.
std::optional<int> parse_args(const std::vector<std::string>& args, CommandLine& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Consumes the next argument by advancing i, so the loop does not read a path or number as
        // an option; gives null when the option is last, as in "vasul --seed", which then ends in
        // bad().
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        // Every parse error ends with exit status 2, the same status main uses for its own
        // failures.
        auto bad = [&](const char* why) {
            platform::error(std::string(arg) + ": " + why + " (see --help)");
            return 2;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("vasul %s\n", VASUL_VERSION);
            return 0;
        } else if (arg == "--windowed" || arg == "--fullscreen") {
            // Each switch assigns, so the last of --windowed and --fullscreen on the line wins.
            o.fullscreen = arg == "--fullscreen";
        } else if (arg == "--data" || arg == "--ini") {
            const std::string* v = value();
            if (!v) return bad("needs a path");
            (arg == "--data" ? o.files.data : o.files.ini) = platform::utf8_path(*v);
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--seed") {
            const std::string* v = value();
            uint32_t seed = 0;
            if (!v || !platform::parse_whole_number(*v, seed))
                return bad("needs a number from 0 to 4294967295");
            o.seed = seed;
        } else if (arg == "--replay" || arg == "--record" || arg == "--dump-frames") {
            const std::string* v = value();
            if (!v) return bad("needs a path");
            (arg == "--replay" ? o.replay : arg == "--record" ? o.record : o.dump_dir) = *v;
        } else if (arg == "--frames") {
            const std::string* v = value();
            // Zero is refused because frames == 0 already stands for running without a limit.
            if (!v || !platform::parse_whole_number(*v, o.frames) || o.frames == 0)
                return bad("needs a positive number");
        } else if (arg == "--dump-every") {
            const std::string* v = value();
            if (!v || !platform::parse_whole_number(*v, o.dump_every) || o.dump_every == 0) {
                return bad("needs a positive number");
            }
        } else if (arg == "--tick-ms") {
            const std::string* v = value();
            // Zero is accepted here: only --frames and --dump-every insist on a positive number.
            if (!v || !platform::parse_whole_number(*v, o.tick_ms))
                return bad("needs a number of milliseconds");
        } else {
            platform::error("unknown option " + std::string(arg) + " (see --help)");
            return 2;
        }
    }
    // No status: main goes on to start the game with the filled options.
    return std::nullopt;
}

// Where the window's switches go once the game is up: the game's own store of vasul.ini.
using FullscreenSetter = std::shared_ptr<std::function<void(bool)>>;

// Full screen or not as the player last chose, unless the command line says for this run;
// each switch with Alt+Enter or F11 is set like any other setting, once the game is up.
platform::BackendOptions display_options(const CommandLine& o, const app::GameFiles& files,
                                         const settings::ProfileStore& profile,
                                         const FullscreenSetter& setter) {
    platform::BackendOptions display;
    // An explicit switch overrides the stored choice: with no switch and a profile that reads full
    // screen, windowed is false; with --windowed it is true either way.
    display.windowed = !o.fullscreen.value_or(settings::read_fullscreen(profile));
    display.icon = files.data_dir / app::kIconFile;
    // The lambda holds the shared pointer, not its function, which stays empty until main assigns
    // it after the Run exists; a switch reported before then is dropped by the check.
    display.fullscreen_changed = [setter](bool fullscreen) {
        if (*setter) (*setter)(fullscreen);
    };
    return display;
}

// What a game needs for the length of its run: the backend, the harness around it and the game.
struct Run {
    // Members are built in declaration order, so backend and replay exist before the harness takes
    // a reference to the backend and a pointer into replay; reordering the members would hand the
    // harness unbuilt objects.
    Run(std::unique_ptr<platform::Platform> display, std::optional<platform::Replay> script,
        app::HarnessOptions options, std::shared_ptr<const platform::PackSource> data,
        settings::ProfileStore profile)
        : backend(std::move(display)),
          replay(std::move(script)),
          harness(*backend, with_replay(options, replay)),
          game(harness, std::move(data), std::move(profile)) {}

    static app::HarnessOptions with_replay(app::HarnessOptions options,
                                           const std::optional<platform::Replay>& replay) {
        // Points at the Run's own copy, since main's local optional has been moved from by now.
        options.replay = replay ? &*replay : nullptr;
        return options;
    }

    // Declared first, so destroyed last, after the harness and game that refer to it.
    std::unique_ptr<platform::Platform> backend;
    std::optional<platform::Replay> replay;
    app::Harness harness;
    Game game;
};

}  // namespace

int main(int argc, char** argv) {
    platform::keep_large_blocks_apart();
    CommandLine options;
    // Zero after --help or --version, 2 after a bad argument; no status means play.
    if (auto status = parse_args(platform::start_process(argc, argv), options)) return *status;

    // The replay is read before anything else is opened, so an unreadable file fails before any
    // window appears.
    std::optional<platform::Replay> replay;
    if (!options.replay.empty()) {
        platform::Result<platform::Replay> loaded =
            platform::load_replay(platform::utf8_path(options.replay));
        if (!loaded) {
            platform::error(loaded.error().reason);
            return 2;
        }
        replay = std::move(*loaded);
    }
    const platform::Result<app::GameFiles> files =
        app::locate_game_files(options.files, VASUL_INSTALL_DATA_REL, VASUL_INSTALL_DATA_DIR);
    if (!files) {
        platform::error(files.error().reason);
        return 2;
    }
    platform::keep_log_beside(files->settings.file);
    // The game is no use without its pictures: say which file is missing before any window.
    const auto data = std::make_shared<platform::FolderPackSource>(files->data_dir);
    if (const platform::Result<void> archives = gfx::check_archives(*data); !archives) {
        platform::error(archives.error().reason);
        return 2;
    }
    // The dump folder is made up front, so a path that cannot be created stops the run with status
    // 2 before the first frame.
    if (!options.dump_dir.empty()) {
        if (const auto made = platform::make_folders(platform::utf8_path(options.dump_dir));
            !made) {
            platform::error(made.error().reason);
            return 2;
        }
    }

    // A failed copy only warns; the game still starts with whatever settings file there is.
    if (const platform::Result<void> copied = app::copy_default_settings(files->settings); !copied)
        platform::warn("the default settings were not copied: " + copied.error().reason);

    settings::ProfileStore profile(files->settings.file);
    const auto set_fullscreen = std::make_shared<std::function<void(bool)>>();
    std::unique_ptr<platform::Platform> backend;
    // The headless backend skips display_options, so --fullscreen and --windowed have no effect
    // there.
    if (options.headless) {
        backend = std::make_unique<platform::HeadlessPlatform>(options.tick_ms);
    } else {
        platform::Result<std::unique_ptr<platform::Platform>> opened =
            platform::make_platform(display_options(options, *files, profile, set_fullscreen));
        if (!opened) {
            platform::error("cannot open the display: " + opened.error().reason);
            return 2;
        }
        backend = std::move(*opened);
    }

    // --seed wins, then a seed stored in the replay, then the current time cut to 32 bits:
    // "--replay r --seed 3" uses 3 even if r holds 7, and "--replay r" alone uses 7.
    const uint32_t seed = options.seed               ? *options.seed
                          : (replay && replay->seed) ? *replay->seed
                                                     : static_cast<uint32_t>(std::time(nullptr));
    app::HarnessOptions harness_options;
    harness_options.record_file = platform::utf8_path(options.record);
    harness_options.seed = seed;
    harness_options.tick_ms = options.tick_ms;
    harness_options.dump_dir = platform::utf8_path(options.dump_dir);
    harness_options.dump_every = options.dump_every;
    // The run outlives main in a browser, whose loop goes on after main returns.
    auto run = std::make_shared<Run>(std::move(backend), std::move(replay), harness_options, data,
                                     std::move(profile));
    *set_fullscreen = [game = &run->game](bool fullscreen) {
        game->context.set(settings::kFullscreen, fullscreen ? 1 : 0);
    };
    // Checked once the harness exists, before start_up, so a recording that cannot be written ends
    // the run with status 2 before the game has begun.
    if (!run->harness.recording_ok()) {
        platform::error("cannot write the recording " + options.record);
        return 2;
    }
    app::start_up(run->game, seed);
    const uint64_t max_passes = options.frames;
    // Both callbacks capture run by value, keeping Run alive for as long as run_loop may call
    // them, even after main returns.
    return platform::run_loop(
        [run, max_passes](uint64_t pass) -> std::optional<int> {
            // A pass numbered max_passes or higher ends with 0 without running the game, so when
            // passes count from 0, --frames 3 runs passes 0, 1 and 2.
            if (max_passes != 0 && pass >= max_passes) return 0;
            return app::main_loop_pass(run->game, pass);
        },
        [run](int code) {
            app::shut_down(run->game);
            return code;
        });
}
