/*
 * Runs a Game on the headless platform in a fresh temp folder, with its data either served from an
 * in-memory pack source or written into that folder, and steps the main loop one pass at a time.
 * The file helpers change the memory source when there is one, else files in dir. Each input
 * helper posts a message and runs the pass that takes it, so a click costs three passes.
 */
#include "support/test_game.h"

#include <fstream>

#include "support/fixture_pack.h"

namespace {

std::shared_ptr<platform::MemoryPackSource> memory_pack(TestGame::Pack pack) {
    // A null source is the constructor's cue to write the pack and sounds into dir instead.
    if (pack == TestGame::Pack::OnDisk) return nullptr;
    if (pack == TestGame::Pack::None) return std::make_shared<platform::MemoryPackSource>();
    return std::make_shared<platform::MemoryPackSource>(fixture::pack_files());
}

}  // namespace

TestGame::TestGame(Pack pack, uint32_t tick_ms)
    : dir(fixture::make_temp_dir("game")), platform(tick_ms), memory_(memory_pack(pack)) {
    if (memory_) {
        // Even with the data in memory, the settings file lives in dir.
        game = std::make_unique<Game>(platform, memory_, dir / "vasul.ini");
        return;
    }
    fixture::write_pack(dir);
    fixture::write_sounds(dir);
    game = std::make_unique<Game>(platform, dir);
}

TestGame::~TestGame() {
    // The game is destroyed before its folder is removed; a failed removal is ignored through the
    // error_code.
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void TestGame::put_file(const std::string& name, std::string_view bytes) {
    if (memory_) {
        memory_->put(name, {bytes.begin(), bytes.end()});
        return;
    }
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
}

void TestGame::remove_file(const std::string& name) {
    if (memory_) {
        memory_->remove(name);
        return;
    }
    std::filesystem::remove(dir / name);
}

void TestGame::start(uint32_t seed, bool sound_on) {
    if (sound_on) {
        std::ofstream ini(dir / "vasul.ini", std::ios::binary | std::ios::app);
        ini << "[music]\nbgmon=1\nseon=1\nbgm=9\nse=9\n";
        // The stream is closed before poll, so the appended lines are on disk first.
        ini.close();
        game->profile.poll();
    }
    app::start_up(*game, seed);
}

bool TestGame::pass() {
    // After the loop has ended, no further pass runs; pass_ counts up with each pass and is handed
    // to the loop.
    if (ended_) return false;
    if (app::main_loop_pass(*game, pass_++)) ended_ = true;
    return !ended_;
}

void TestGame::passes(int n) {
    for (int i = 0; i < n; ++i) pass();
}

void TestGame::send(const platform::Message& m) {
    post(m);
    pass();
}

void TestGame::move(int x, int y) {
    send(platform::mouse_message(platform::kMsgMouseMove, x, y));
}

void TestGame::click(int x, int y) {
    move(x, y);
    send(platform::mouse_message(platform::kMsgLButtonDown, x, y));
    send(platform::mouse_message(platform::kMsgLButtonUp, x, y));
}

void TestGame::right_click(int x, int y) {
    move(x, y);
    send(platform::mouse_message(platform::kMsgRButtonDown, x, y));
}

void TestGame::key(uint32_t vk) {
    send(platform::key_message(platform::kMsgKeyDown, vk));
    send(platform::key_message(platform::kMsgKeyUp, vk));
}
