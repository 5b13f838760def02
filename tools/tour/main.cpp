// The screen tour: plays the headless game in-process, as a player would, to every screen it
// has, and writes each screen as NAME.bmp. tools/screenshots.py keeps them as PNG in
// docs/screenshots/screens, so that a change to the art is seen on every screen at once.
// It also plays a replay into the README's animated clip (--clip), and records the replay of a
// chain that the clip shows (--record-chain); scripts/readme-pictures runs both.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/harness.h"
#include "app/scene.h"
#include "app/shell.h"
#include "common/work_dir.h"
#include "gfx/bmp.h"
#include "platform/headless/headless_platform.h"
#include "platform/messages.h"
#include "platform/replay.h"
#include "rules/state.h"
#include "scenes/title_scene.h"
#include "tour/apng.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using app::Harness;
using app::HarnessOptions;

constexpr uint32_t kSeed = 2026;

// A fresh folder that links the pack's files and starts from the pack's vasul.ini, if it has one.
fs::path make_tour_dir(const fs::path& data) {
    const fs::path dir = tools::make_work_dir(data, "vasul-tour");
    std::error_code ec;
    if (!dir.empty()) fs::copy_file(data / "vasul.ini", dir / "vasul.ini", ec);
    return dir;
}

// The tour's own play: the tour's seed, no replay, no recording.
HarnessOptions played(uint32_t tick_ms) {
    return {nullptr, {}, kSeed, tick_ms, {}, 1};
}

class Tour {
  public:
    Tour(const fs::path& dir, const fs::path& out, const HarnessOptions& options)
        : headless_(options.tick_ms),
          harness_(headless_, options),
          game_(harness_, dir),
          out_(out) {
        app::start_up(game_, options.seed);
    }
    ~Tour() { app::shut_down(game_); }

    const Game& game() const { return game_; }
    const gfx::Surface& game_back_buffer() { return game_.back_buffer(); }
    bool ok() const { return ok_; }

    void step() {
        if (app::main_loop_pass(game_, pass_++).has_value()) fail("the game ended");
    }
    void steps(int n) {
        for (int i = 0; i < n && ok_; ++i) step();
    }
    void send(const Message& m) {
        harness_.post_message(m);
        step();
    }
    void move(int x, int y) {
        pointer_x_ = x, pointer_y_ = y;
        send(mouse_message(kMsgMouseMove, x, y));
    }
    // Moves the pointer to (x, y) in `passes` even steps, as a hand does.
    void glide(int x, int y, int passes) {
        const int x0 = pointer_x_, y0 = pointer_y_;
        for (int i = 1; i <= passes && ok_; ++i)
            move(x0 + (x - x0) * i / passes, y0 + (y - y0) * i / passes);
    }
    void click(int x, int y) {
        move(x, y);
        send(mouse_message(kMsgLButtonDown, x, y));
        send(mouse_message(kMsgLButtonUp, x, y));
    }
    void right_click(int x, int y) { send(mouse_message(kMsgRButtonDown, x, y)); }
    void key(uint32_t vk) {
        send(key_message(kMsgKeyDown, vk));
        send(key_message(kMsgKeyUp, vk));
    }
    // The back button that most screens have in their top left corner.
    void back() {
        click(33, 21);
        steps(5);
    }
    void title_item(int item) {
        const gfx::Rect& r = scenes::kMenuItems[static_cast<size_t>(item)];
        click(r.left + r.width() / 2, r.top + r.height() / 2);
    }
    // Checks the scene the tour expects, so that a changed game stops the tour, not its pictures.
    void expect(int scene, const char* where) {
        if (ok_ && game_.current_scene != scene)
            fail(std::string("not the expected scene at ") + where);
    }

    // Moves the pointer, lets the screen run a few frames and writes it.
    void pose(int x, int y, int frames, const std::string& name) {
        move(x, y);
        steps(frames);
        shot(name);
    }
    // Checks that a screen was reached and writes it, the pointer out of the way.
    void arrive(int scene, const std::string& name) {
        expect(scene, name.c_str());
        pose(600, 440, 5, name);
    }

    // Writes the frame last presented.
    void shot(const std::string& name) {
        if (!ok_) return;
        const std::vector<uint8_t> bytes = gfx::encode_bmp24(game_.back_buffer());
        std::ofstream file(out_ / (name + ".bmp"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) fail("cannot write " + (out_ / (name + ".bmp")).string());
    }

    // Reaches for the topmost loose piece, drags it home and lets go, at a hand's pace.
    void carry_top_piece() {
        const rules::GameState& st = game_.state;
        const int p = st.stacking.back();
        const int gx = st.x[static_cast<size_t>(p)] + 40, gy = st.y[static_cast<size_t>(p)] + 40;
        const int hx = rules::home_x(p) + 40, hy = rules::home_y(p) + 40;
        glide(gx, gy, 8);
        send(mouse_message(kMsgLButtonDown, gx, gy));
        glide(hx, hy, 12);
        send(mouse_message(kMsgLButtonUp, hx, hy));
        steps(3);
    }

    // Carries the topmost loose piece home in two moves and lets go on its home corner.
    void place_top_piece() {
        const rules::GameState& st = game_.state;
        const int p = st.stacking.back();
        const int gx = st.x[static_cast<size_t>(p)] + 40, gy = st.y[static_cast<size_t>(p)] + 40;
        const int hx = rules::home_x(p) + 40, hy = rules::home_y(p) + 40;
        send(mouse_message(kMsgLButtonDown, gx, gy));
        send(mouse_message(kMsgMouseMove, (gx + hx) / 2, (gy + hy) / 2));
        send(mouse_message(kMsgMouseMove, hx, hy));
        send(mouse_message(kMsgLButtonUp, hx, hy));
    }

  private:
    void fail(const std::string& why) {
        if (ok_)
            std::fprintf(stderr, "vasul_tour: %s (pass %llu)\n", why.c_str(),
                         static_cast<unsigned long long>(pass_));
        ok_ = false;
    }

    HeadlessPlatform headless_;
    Harness harness_;
    Game game_;
    fs::path out_;
    uint64_t pass_ = 0;
    bool ok_ = true;
    int pointer_x_ = 0, pointer_y_ = 0;
};

// A screen reached from a title item and left with its back button.
void visit(Tour& t, int item, int scene, const char* name) {
    t.title_item(item);
    t.arrive(scene, name);
    t.back();
}

// The front end's screens, from a fresh game: nothing won yet.
void front_end(Tour& t) {
    t.steps(20);
    t.pose(600, 440, 10, "title");
    t.pose(300, 150, 2, "title-hot");

    t.title_item(1);
    t.expect(ScriptViewer, "the viewer");
    for (int page = 1; page <= 6; ++page) {
        t.pose(600, 440, 200, "how-to-play-" + std::to_string(page));
        t.click(600, 440);
    }
    t.back();

    visit(t, 2, Options, "options");
    visit(t, 3, Gallery, "gallery-locked");
    visit(t, 4, MusicTest, "music-test");
}

// A whole game: the stages, the change between them, the pause, the tally, the name entry and
// the gallery it opens, then the high scores with the new name.
void whole_game(Tour& t) {
    t.title_item(0);
    t.expect(Play, "the first stage");
    t.pose(330, 250, 120, "play-start");
    for (int stage = 1; stage <= rules::kStageCount && t.ok(); ++stage) {
        for (int n = 0; n < rules::kPieceCount && t.ok(); ++n) {
            if (stage == 1 && n == rules::kPieceCount - 1) {
                t.shot("stage-end-before");
                t.place_top_piece();
                t.shot("stage-end-drop");
                t.step();
                t.shot("stage-end-next");
                t.steps(60);
                t.shot("stage-2");
                continue;
            }
            t.place_top_piece();
            if (stage == 2 && n == 20) {
                t.steps(30);
                t.shot("play-half");
                t.key(kVkSpace);
                t.expect(Pause, "the pause");
                t.steps(5);
                t.shot("pause");
                t.right_click(320, 240);
                t.expect(Play, "the second stage again");
            }
        }
    }
    t.expect(Tally, "the tally");
    t.steps(40);
    t.shot("tally-counting");
    t.steps(1200);
    t.pose(300, 304, 2, "tally");
    t.click(300, 344);
    t.arrive(NameEntry, "name-entry");
    t.click(210, 210);                      // A
    t.pose(460, 340, 2, "name-entry-one");  // over the end mark
    t.click(220, 250);                      // I
    t.click(340, 290);                      // R
    t.pose(300, 410, 2, "name-entry-done");
    t.click(300, 410);
    t.arrive(Gallery, "gallery-won");
    t.click(80, 150);
    t.expect(PictureView, "a reward picture");
    t.steps(5);
    t.shot("picture-view");
    t.right_click(320, 240);
    t.steps(5);
    t.expect(Gallery, "the gallery again");
    t.back();
    t.title_item(5);
    t.arrive(HighScores, "high-scores");
}

// A stage left to run out, on a clock that runs fast.
void game_over(Tour& t) {
    t.steps(20);
    t.title_item(0);
    for (int i = 0; i < 5000 && t.ok() && t.game().current_scene == Play; ++i) t.step();
    t.expect(GameOver, "the game over");
    t.pose(320, 400, 5, "game-over");
}

// A new game whose first pieces go home one after another, each while the last one's pop-up
// lives: a chain (RENSA) of `pieces` links.
void chain(Tour& t, int pieces) {
    t.steps(20);
    t.glide(300, 150, 10);
    t.title_item(0);
    t.expect(Play, "the first stage");
    t.steps(60);
    for (int n = 0; n < pieces && t.ok(); ++n) t.carry_top_piece();
    t.steps(90);
    if (t.ok() && t.game().state.max_chain < pieces - 1) {
        std::fprintf(stderr, "vasul_tour: the pieces made a chain of %d, not %d\n",
                     t.game().state.max_chain, pieces - 1);
        std::exit(1);
    }
}

struct ClipOptions {
    fs::path replay;
    uint64_t from = 0, to = 0;  // the passes kept, from and to inclusive
    uint64_t every = 4;         // one pass in so many
};

// Plays the replay and writes the passes asked for at half size, as an animated PNG; the last
// frame stays two seconds before the clip starts again.
bool write_clip(const fs::path& dir, const fs::path& file, const ClipOptions& o) {
    auto replay = load_replay(o.replay);
    if (!replay) {
        std::fprintf(stderr, "vasul_tour: %s\n", replay.error().reason.c_str());
        return false;
    }
    HarnessOptions options = played(16);
    options.replay = &*replay;
    options.seed = replay->seed.value_or(kSeed);
    Tour t(dir, {}, options);
    std::vector<tour::ClipFrame> frames;
    for (uint64_t pass = 0; pass <= o.to && t.ok(); ++pass) {
        t.step();
        if (pass >= o.from && (pass - o.from) % o.every == 0)
            frames.push_back({tour::half_size(t.game_back_buffer()),
                              static_cast<uint32_t>(o.every * options.tick_ms)});
    }
    if (frames.empty() || !t.ok()) return false;
    frames.back().delay_ms = 2000;
    if (tour::write_apng(file, frames)) return true;
    std::fprintf(stderr, "vasul_tour: cannot write %s\n", file.string().c_str());
    return false;
}

constexpr const char* kUsage =
    "usage: vasul_tour --data DIR --out DIR\n"
    "       vasul_tour --data DIR --clip FILE.png --replay FILE --from PASS --to PASS"
    " [--every K]\n"
    "       vasul_tour --data DIR --record-chain FILE\n"
    "Plays the headless game on the pack in DIR to every screen and writes each as NAME.bmp;\n"
    "or plays the replay and writes passes FROM to TO, one in K (default 4), at half size as\n"
    "an animated PNG; or plays a chain of placements on the first stage and records it.\n";

}  // namespace

int main(int argc, char** argv) {
    fs::path data, out, clip, record;
    ClipOptions clip_options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        const char* value = argv[i + 1];
        if (arg == "--data") data = value;
        if (arg == "--out") out = value;
        if (arg == "--clip") clip = value;
        if (arg == "--replay") clip_options.replay = value;
        if (arg == "--from") clip_options.from = std::strtoull(value, nullptr, 10);
        if (arg == "--to") clip_options.to = std::strtoull(value, nullptr, 10);
        if (arg == "--every")
            clip_options.every = std::max(1ull, std::strtoull(value, nullptr, 10));
        if (arg == "--record-chain") record = value;
    }
    const bool clipping = !clip.empty() && !clip_options.replay.empty() && clip_options.to > 0;
    if (data.empty() || (out.empty() && !clipping && record.empty())) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    if (clipping || !record.empty()) {
        const fs::path dir = make_tour_dir(data);
        bool ok = false;
        if (clipping) {
            ok = write_clip(dir, clip, clip_options);
        } else {
            HarnessOptions options = played(16);
            options.record_file = record;
            Tour t(dir, {}, options);
            chain(t, 9);
            ok = t.ok();
        }
        fs::remove_all(dir, ec);
        return ok ? 0 : 1;
    }
    fs::create_directories(out, ec);
    bool ok = true;
    for (int part = 0; part < 2; ++part) {
        const fs::path dir = make_tour_dir(data);
        {
            Tour t(dir, out, played(part == 0 ? 16 : 1000));
            if (part == 0) {
                front_end(t);
                whole_game(t);
            } else {
                game_over(t);
            }
            ok = ok && t.ok();
        }
        fs::remove_all(dir, ec);
    }
    return ok ? 0 : 1;
}
