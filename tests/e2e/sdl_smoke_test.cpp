// The SDL backend on SDL's dummy video and audio drivers: no screen or sound card needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/surface.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_platform.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "support/fixture_pack.h"

namespace {

using namespace platform;

// Each test opens a fresh platform with default options and owns it through the platform field;
// the drivers are chosen once per suite before any platform starts SDL.
class SdlSmoke : public ::testing::Test {
  protected:
    // The driver variables must be set before SDL starts its video and audio subsystems, which
    // first happens in SetUp; overwrite set to 1 replaces any driver the shell chose.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // If opening fails the test stops here and reports the error's reason, leaving platform null.
    void SetUp() override {
        auto opened = make_sdl_platform({});
        ASSERT_TRUE(opened) << opened.error().reason;
        platform = std::move(*opened);
    }

    // Calls peek_message until it reports nothing, so the result holds every pending message in
    // delivery order, or is empty when none wait.
    std::vector<Message> drain() {
        std::vector<Message> out;
        Message m;
        while (platform->peek_message(m)) out.push_back(m);
        return out;
    }

    std::unique_ptr<Platform> platform;
};

// A short mono 16-bit WAV file: a quarter second of a 440 Hz tone.
std::vector<uint8_t> make_wav() {
    // Integer division gives 22050 / 4 = 5512 samples, so the data chunk is 11024 bytes.
    const uint32_t rate = 22050;
    const uint32_t samples = rate / 4;
    std::vector<uint8_t> f;
    // Writes little-endian, least significant byte first, as the RIFF format requires.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        f.push_back(static_cast<uint8_t>(v));
        f.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of fmt chunk and 8
    // of data header make the 36, plus 11024 data bytes gives 11060.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Byte rate is the sample rate times the block size of 2 bytes (one channel of 16 bits); the
    // next two fields are that block size and the bit depth.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // An amplitude of 8000 stays inside int16; casting through int16_t before uint16_t keeps
        // the two's-complement bits of negative samples.
        const double s = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate) * 8000.0;
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return f;
}

TEST_F(SdlSmoke, PostedMessagesComeBackInOrderBeforeLaterInput) {
    // A fresh platform starts with nothing queued.
    EXPECT_TRUE(drain().empty());
    platform->post_message({kMsgQuit, 7, 0});
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    platform->post_message(mouse_message(kMsgLButtonDown, 1, 2));
    // Both posted messages come out before the key, though the key was pushed between them: posted
    // messages are delivered ahead of SDL events that are pending.
    const auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, kMsgQuit);
    // The posted value passes through unchanged.
    EXPECT_EQ(got[0].value, 7u);
    EXPECT_EQ(got[1].id, kMsgLButtonDown);
    EXPECT_EQ(got[2].id, kMsgKeyDown);
    EXPECT_EQ(got[2].value, kVkEscape);
}

TEST_F(SdlSmoke, InputEventsBecomeWin32Messages) {
    SDL_DisplayMode desktop;
    // The desktop size from the dummy driver gives the layout (offset and scale) the platform maps
    // window points with, so the test can build window coordinates for known screen points.
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const auto layout = sdl::fit_screen(desktop.w, desktop.h);
    auto push_button = [](Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.type = type;
        e.button.button = button;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto push_key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Screen point (100, 50) scaled and offset into window units, so translation must give back
    // 100, 50.
    motion.motion.x = layout.dest.x + 100 * layout.scale;
    motion.motion.y = layout.dest.y + 50 * layout.scale;
    SDL_PushEvent(&motion);
    const int ox = layout.dest.x, oy = layout.dest.y;
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, ox, oy);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, ox, oy);
    // By the expected list, click counts 2 and 4 become double-clicks while 1 and 3 become plain
    // presses; the middle button produces no message at all.
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, ox, oy);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, ox, oy);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 4, ox, oy);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, ox, oy);
    push_key(SDL_KEYDOWN, SDLK_RSHIFT, 0);
    // A held-down repeat still arrives as a second key-down.
    push_key(SDL_KEYDOWN, SDLK_RSHIFT, 1);
    push_key(SDL_KEYUP, SDLK_LCTRL, 0);
    push_key(SDL_KEYDOWN, SDLK_q, 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Two SDL quit events give only one kMsgClose.
    SDL_PushEvent(&quit);

    // Points are screen coordinates; the presses at the layout's top-left corner map to 0, 0.
    const std::vector<Message> expected = {
        mouse_message(kMsgMouseMove, 100, 50),
        mouse_message(kMsgLButtonDown, 0, 0),
        mouse_message(kMsgLButtonUp, 0, 0),
        mouse_message(kMsgLButtonDblClk, 0, 0),
        mouse_message(kMsgLButtonDown, 0, 0),
        mouse_message(kMsgRButtonDblClk, 0, 0),
        key_message(kMsgKeyDown, kVkShift),
        key_message(kMsgKeyDown, kVkShift),
        key_message(kMsgKeyUp, kVkControl),
        key_message(kMsgKeyDown, 'Q'),
        {kMsgClose, 0, 0},
    };
    const auto got = drain();
    // The count is asserted first so the indexed checks below cannot read past either vector.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].id, expected[i].id) << i;
        EXPECT_EQ(got[i].value, expected[i].value) << i;
        EXPECT_EQ(got[i].point, expected[i].point) << i;
    }
}

// Pointer moves coalesce as Windows delivers them: a burst of moves leaves one pending move at
// the newest position, and presses, keys and close keep their order around the moves.
TEST_F(SdlSmoke, PointerMovesCoalesceAndNeverHoldBackOtherInput) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const auto layout = sdl::fit_screen(desktop.w, desktop.h);
    // Converts a screen point to window units with the layout, as the platform will convert it
    // back.
    auto move = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = layout.dest.x + x * layout.scale;
        e.motion.y = layout.dest.y + y * layout.scale;
        SDL_PushEvent(&e);
    };
    auto button = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = layout.dest.x + x * layout.scale;
        e.button.y = layout.dest.y + y * layout.scale;
        SDL_PushEvent(&e);
    };
    auto escape = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    };
    // Compares only id and point; values of mouse messages are not checked here.
    auto expect_messages = [&](const std::vector<Message>& expected) {
        const auto got = drain();
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].id, expected[i].id) << i;
            EXPECT_EQ(got[i].point, expected[i].point) << i;
        }
    };

    // A 1000 Hz mouse for 0.6 s, then Escape: the key is the second message, not the 601st.
    for (int i = 0; i < 600; ++i) move(i % 640, i % 480);
    escape();
    // The last move is i = 599, which gives 599 % 640 = 599 and 599 % 480 = 119.
    expect_messages({mouse_message(kMsgMouseMove, 599, 119), key_message(kMsgKeyDown, kVkEscape)});

    // A drag: the move before the press is kept ahead of it, later moves fold into one.
    move(10, 10);
    // The move at 10, 10 is delivered on its own before the press, not folded into later moves.
    button(SDL_MOUSEBUTTONDOWN, 11, 11);
    move(20, 20);
    // The moves at 20, 20 and 30, 30 fall between press and release and fold into one at 30, 30.
    move(30, 30);
    button(SDL_MOUSEBUTTONUP, 31, 31);
    move(40, 40);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The close sits between moves 40 and 50; each move stays on its own side of it, so coalescing
    // never crosses another message.
    SDL_PushEvent(&quit);
    move(50, 50);
    expect_messages({mouse_message(kMsgMouseMove, 10, 10),
                     mouse_message(kMsgLButtonDown, 11, 11),
                     mouse_message(kMsgMouseMove, 30, 30),
                     mouse_message(kMsgLButtonUp, 31, 31),
                     mouse_message(kMsgMouseMove, 40, 40),
                     {kMsgClose, 0, 0},
                     mouse_message(kMsgMouseMove, 50, 50)});

    // One message a pass still, and a move left waiting takes the positions that come after it.
    escape();
    move(1, 2);
    Message m;
    // Only the key is taken; the move to 1, 2 is still waiting in the platform.
    ASSERT_TRUE(platform->peek_message(m));
    EXPECT_EQ(m.id, kMsgKeyDown);
    move(3, 4);
    move(5, 6);
    // The two later moves update the waiting move, so one move comes out at 5, 6 rather than at 1,
    // 2.
    expect_messages({mouse_message(kMsgMouseMove, 5, 6)});
}

// Each case gives a view, a window point x, y and the expected screen point sx, sy on the 640 by
// 480 screen.
TEST(SdlInput, WindowPointsMapOntoTheScaledScreenAndClamp) {
    struct Case {
        sdl::ViewSize view;
        int x, y, sx, sy;
    };
    // For 1920 by 1080 the screen is drawn at scale 2 as 1280 by 960, leaving bars of (1920 -
    // 1280) / 2 = 320 and (1080 - 960) / 2 = 60; so 960, 540 maps to (640 / 2, 480 / 2) = 320,
    // 240, 321 rounds down to 0, and 1599 gives 639. The 600 by 400 view puts screen 0, 0 at
    // window -20, -40, so window 0, 0 is screen 20, 40; at 1024 by 768 (scale 1), -50 and 5000
    // clamp to 0 and 479.
    const Case cases[] = {
        {{640, 480, 640, 480}, 639, 479, 639, 479},
        {{1920, 1080, 1920, 1080}, 960, 540, 320, 240},  // scale 2, bars of 320 and 60
        {{1920, 1080, 1920, 1080}, 321, 61, 0, 0},
        {{1920, 1080, 1920, 1080}, 319, 59, 0, 0},  // in the bars: held at the edge
        {{1920, 1080, 1920, 1080}, 1599, 1019, 639, 479},
        {{1920, 1080, 1920, 1080}, 1900, 1070, 639, 479},
        {{960, 540, 1920, 1080}, 480, 270, 320, 240},  // high-density: window units are 2 px
        {{2000, 1500, 2000, 1500}, 40 + 3 * 7, 30 + 3 * 5, 7, 5},  // scale 3
        {{600, 400, 600, 400}, 0, 0, 20, 40},  // smaller than the screen: centred, cut
        {{1024, 768, 1024, 768}, -50, 5000, 0, 479},
    };
    // The failure message names the view's output size and the window coordinate of the failing
    // case.
    for (const Case& c : cases) {
        const auto p = sdl::window_to_screen(c.x, c.y, c.view);
        EXPECT_EQ(p.x, c.sx) << c.view.output_w << " " << c.x;
        EXPECT_EQ(p.y, c.sy) << c.view.output_h << " " << c.y;
    }
    // The same 1920 by 1080 layout as the cases: scale 2 with the 1280 by 960 picture centred.
    const auto l = sdl::fit_screen(1920, 1080);
    EXPECT_EQ(l.scale, 2);
    EXPECT_EQ(l.dest.x, 320);
    EXPECT_EQ(l.dest.y, 60);
    EXPECT_EQ(l.dest.w, 1280);
    EXPECT_EQ(l.dest.h, 960);
}

TEST(SdlInput, KeysBecomeVirtualKeys) {
    // Letters and digits map to their upper-case ASCII codes, and left and right versions of Shift
    // and Ctrl map to one code each.
    const std::pair<SDL_Keycode, uint32_t> keys[] = {
        {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32}, {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},  {SDLK_RCTRL, 17}, {SDLK_RETURN, 13}, {SDLK_a, 'A'},
        {SDLK_z, 'Z'},     {SDLK_0, '0'},    {SDLK_9, '9'},     {SDLK_LEFT, 37},
        {SDLK_UP, 38},     {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
    };
    for (const auto& [sym, vk] : keys) EXPECT_EQ(sdl::virtual_key(sym), vk) << sym;
    // A key with no mapping, here left GUI, yields an empty optional.
    EXPECT_FALSE(sdl::virtual_key(SDLK_LGUI).has_value());
}

// A drop arrives as SDL's begin, one event per file (text is no file) and its end; the game
// hears one kMsgDropFiles and then takes the paths, once.
TEST_F(SdlSmoke, ADropOfFilesBecomesOneMessageWithItsPaths) {
    // Each file or text event gets its own copy made with SDL's allocator; begin and complete
    // events carry null.
    auto push = [](Uint32 type, const char* text) {
        SDL_Event e{};
        e.type = type;
        e.drop.file = text ? SDL_strdup(text) : nullptr;
        SDL_PushEvent(&e);
    };
    push(SDL_DROPBEGIN, nullptr);
    push(SDL_DROPFILE, "/home/player/Bilder/K\xc3\xbcste.jpg");
    push(SDL_DROPTEXT, "some words");
    push(SDL_DROPFILE, "/tmp/b.png");
    // While the drop is open nothing reaches the game, even with two files already seen.
    ASSERT_TRUE(drain().empty()) << "nothing until the drop is complete";
    push(SDL_DROPCOMPLETE, nullptr);
    const std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, kMsgDropFiles);
    // The value counts only the two files; the dropped text is skipped.
    EXPECT_EQ(got[0].value, 2u);
    const std::vector<std::filesystem::path> files = platform->take_dropped_files();
    ASSERT_EQ(files.size(), 2u);
    // The path is built through utf8_path so the UTF-8 bytes of the umlaut compare equal to what
    // the platform stored.
    EXPECT_EQ(files[0], utf8_path("/home/player/Bilder/K\xc3\xbcste.jpg"));
    EXPECT_EQ(files[1], std::filesystem::path("/tmp/b.png"));
    // The list is handed over once; a second take finds it empty.
    EXPECT_TRUE(platform->take_dropped_files().empty());
    push(SDL_DROPBEGIN, nullptr);
    push(SDL_DROPTEXT, "only words");
    push(SDL_DROPCOMPLETE, nullptr);
    // A drop of text alone completes with no files and so sends no message.
    EXPECT_TRUE(drain().empty()) << "a drop of text alone is no drop of files";
}

TEST_F(SdlSmoke, FlipsArePacedAndTheClockCanBeSet) {
    // The first flips are not timed, so pacing has settled before the measurement starts.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform->flip(), FlipResult::Ok);
    const uint32_t start = platform->ticks();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(platform->flip(), FlipResult::Ok);
    const uint32_t took = platform->ticks() - start;
    EXPECT_GE(took, 180u);  // 12 frames at 60 Hz are 200 ms
    // The upper bound is loose so a slow machine does not fail the test.
    EXPECT_LE(took, 1000u);

    // The clock is set 4294967296 - 4294967000 = 296 ms before the 32-bit tick count wraps.
    platform->set_ticks(4294967000u);
    const uint32_t set = platform->ticks();
    // Allows up to 5 ms to pass between setting and reading the clock.
    EXPECT_LE(set - 4294967000u, 5u);
    SDL_Delay(400);
    const uint32_t later = platform->ticks();  // wraps past zero
    EXPECT_LT(later, 1000u);
    // Unsigned subtraction gives the true elapsed time even though later has wrapped below set.
    EXPECT_GE(later - set, 400u);
}

TEST_F(SdlSmoke, ADeviceResetLosesOneFlipUntilRestored) {
    // The back buffer gets content so the first flip presents a real frame.
    platform->back_buffer().fill(0x123456);
    EXPECT_EQ(platform->flip(), FlipResult::Ok);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    // The platform handles the reset itself; the game hears no message.
    EXPECT_TRUE(drain().empty());
    const uint32_t before = SDL_GetTicks();
    EXPECT_EQ(platform->flip(), FlipResult::Lost);
    EXPECT_GE(SDL_GetTicks() - before, 40u);  // waits instead of spinning
    // Still lost: only restore ends the lost state.
    EXPECT_EQ(platform->flip(), FlipResult::Lost);
    platform->restore();
    EXPECT_EQ(platform->flip(), FlipResult::Ok);
}

TEST_F(SdlSmoke, AfterTheWindowIsGoneFlipsAndInputAreQuiet) {
    // Hiding the cursor just before the window is destroyed must not disturb what follows.
    platform->hide_cursor();
    platform->destroy_window();
    EXPECT_EQ(platform->flip(), FlipResult::Ok);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    // The key event arrives after the window is gone and is dropped; only the posted quit comes
    // out.
    SDL_PushEvent(&key);
    platform->post_message({kMsgQuit, 0, 0});
    const auto got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, kMsgQuit);
}

// Alt+Enter and F11 belong to the window: no scene hears them, and each switch is remembered
// in vasul.ini beside the game's own settings. Enter alone and held-down repeats don't switch.
TEST_F(SdlSmoke, AltEnterAndF11SwitchFullScreenUnheardByTheGameAndAreRemembered) {
    // The settings file starts with a section of its own, which must survive every full-screen
    // write.
    const std::filesystem::path dir = fixture::make_temp_dir("sdl-display");
    const std::filesystem::path ini = dir / "vasul.ini";
    std::ofstream(ini) << "[mode]\nlevel=2\n";
    settings::ProfileStore store(ini);
    platform.reset();  // one SDL window at a time
    // The last option is a callback the platform calls with the new full-screen state; it stores 1
    // or 0 under kFullscreen and ignores the write's result.
    auto opened = make_sdl_platform({false, {}, [&](bool full) {
                                         (void)settings::write_setting(store, settings::kFullscreen,
                                                                       full ? 1 : 0);
                                     }});
    ASSERT_TRUE(opened) << opened.error().reason;
    platform = std::move(*opened);
    // Reads through a new store on the same path each time, so the check sees what the file holds.
    auto remembered = [&] { return settings::read_fullscreen(settings::ProfileStore(ini)); };
    // Pushes a key-down and then a key-up, both with the same modifiers and repeat flag.
    auto press = [](SDL_Keycode sym, Uint16 mod, Uint8 repeat) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.type = type;
            e.key.repeat = repeat;
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    };
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool switches;
        std::vector<Message> heard;
    };
    // Enter alone reaches the game as key 13 down and up.
    const std::vector<Message> enter = {key_message(kMsgKeyDown, 13), key_message(kMsgKeyUp, 13)};
    const Case cases[] = {
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, true, {}},
        {"F11", SDLK_F11, KMOD_NONE, 0, true, {}},
        {"right Alt and the keypad's Enter", SDLK_KP_ENTER, KMOD_RALT, 0, true, {}},
        {"F11 held down", SDLK_F11, KMOD_NONE, 1, false, {}},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, 0, false, enter},
    };
    // Starts true, the default for a file without the key; the cases then go true to false
    // (Alt+Enter), to true (F11), to false (right Alt with keypad Enter), and stay false for the
    // held F11 and for Enter alone.
    bool full = true;
    EXPECT_TRUE(remembered()) << "a new player starts full screen";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.key, c.mod, c.repeat);
        const auto got = drain();
        ASSERT_EQ(got.size(), c.heard.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].id, c.heard[i].id);
            EXPECT_EQ(got[i].value, c.heard[i].value);
        }
        if (c.switches) full = !full;
        EXPECT_EQ(remembered(), full);
    }
    // After the last switch the file holds fullscreen=0 in a new display section after the
    // untouched mode section.
    EXPECT_EQ(fixture::file_text(ini), "[mode]\nlevel=2\n[display]\nfullscreen=0\n");
    std::filesystem::remove_all(dir);
}

TEST_F(SdlSmoke, AudioPlaysAGeneratedWaveOnTheEffectChannel) {
    AudioDevice& audio = platform->audio();
    // The device must be initialised before any stream can be opened.
    ASSERT_TRUE(audio.init());
    const auto wav = std::make_shared<const std::vector<uint8_t>>(make_wav());
    const int effect = audio.open_stream(wav);
    // Zero means the bytes were refused; any opened stream has a nonzero handle.
    ASSERT_NE(effect, 0);
    // Sixteen bytes that are neither a wave nor an Ogg file are refused.
    EXPECT_EQ(audio.open_stream(std::make_shared<const std::vector<uint8_t>>(16, 'x')), 0);
    std::vector<uint8_t> bad_ogg = {'O', 'g', 'g', 'S', 0, 0, 0, 0};
    // A bare Ogg header with nothing after it is refused as well.
    EXPECT_EQ(audio.open_stream(std::make_shared<const std::vector<uint8_t>>(bad_ogg)), 0);

    audio.play(0, effect);  // a wave is no music: channel 0 stays silent
    EXPECT_FALSE(audio.is_playing(0));
    audio.play(1, effect);
    // Setting the volume while playing does not stop the sound.
    audio.set_volume(1, 255);
    EXPECT_TRUE(audio.is_playing(1));
    // kAllChannels stops every channel at once, channel 1 included.
    audio.stop(AudioDevice::kAllChannels);
    EXPECT_FALSE(audio.is_playing(1));

    audio.play(1, effect);
    EXPECT_TRUE(audio.is_playing(1));
    SDL_Delay(600);  // the quarter second has played out
    EXPECT_FALSE(audio.is_playing(1));

    audio.play(1, effect);
    // Closing stops playback, frees the device's streams and blocks use afterwards: opening and
    // playing do nothing, and init fails again.
    audio.close();
    EXPECT_FALSE(audio.is_playing(1));
    EXPECT_EQ(audio.open_stream(wav), 0);
    audio.play(1, effect);
    EXPECT_FALSE(audio.is_playing(1));
    EXPECT_FALSE(audio.init());
}

// The music tracks of the default data pack, which the mixer decodes as Ogg Vorbis.
SoundBytes pack_track(const char* name) {
    // The tracks are read from the data pack folder the build passes in VASUL_DATA_DIR.
    std::ifstream in(std::filesystem::path(VASUL_DATA_DIR) / "ogg" / name, std::ios::binary);
    // A missing file gives null, which makes the test skip rather than fail.
    if (!in) return nullptr;
    // The whole file is read into one shared buffer that the device can keep alive.
    return std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
}

TEST(SdlAudio, MusicStreamsFromMemoryAndReplacedStreamsAreFreed) {
    // This test has no fixture, so it picks the dummy audio driver itself before the device
    // starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto title = pack_track("title1-2a.ogg");
    auto stage = pack_track("stsound1-2a.ogg");
    if (!title || !stage) GTEST_SKIP() << "no data pack at " << VASUL_DATA_DIR;
    sdl::SdlAudio audio;
    ASSERT_TRUE(audio.init());
    const int a = audio.open_stream(std::move(title));  // the device keeps the only copy
    ASSERT_NE(a, 0);
    audio.play(0, a);
    // The volume is changed while the music plays and must not stop it.
    audio.set_volume(0, 165);
    audio.play(1, a);  // music is no effect: channel 1 stays silent
    EXPECT_FALSE(audio.is_playing(1));
    // Gives the mixer time to start decoding before playback is checked.
    SDL_Delay(100);
    EXPECT_TRUE(audio.is_playing(0));

    // Opened but not started, the newer track must not take the playing one away.
    const int b = audio.open_stream(stage);
    const int c = audio.open_stream(stage);
    EXPECT_TRUE(audio.is_playing(0));
    EXPECT_EQ(audio.streams_held(), 2u);  // a plays, c is the newest; b is gone
    // b was freed when c was opened, so playing it leaves the title track running.
    audio.play(0, b);                     // a freed stream starts nothing
    EXPECT_TRUE(audio.is_playing(0));
    audio.play(0, c);
    // Starting c releases a, so only c stays held.
    EXPECT_EQ(audio.streams_held(), 1u);
    audio.play(0, c);  // starting it again from the beginning
    EXPECT_TRUE(audio.is_playing(0));
    audio.stop(0);
    // Stopping channel 0 ends the music.
    EXPECT_FALSE(audio.is_playing(0));
}

// SDL's colour-key blit is the reference for ours, over every row width around the vector
// width and unaligned starts on both sides.
TEST(SdlBlit, OurKeyedBlitMatchesSdlsColourKey) {
    // Every pixel equal to this value is skipped by both blits.
    constexpr uint32_t kKey = 0x00FF00FFu;
    gfx::Surface src(40, 6);
    // A fixed seed makes the pixels the same on every run; pixels whose top two state bits are
    // below 2 become the key, roughly half, and the rest take the upper 24 bits of the state.
    uint32_t state = 99;
    for (uint32_t& p : src.pixels()) {
        state = state * 214013u + 2531011u;
        p = (state >> 30) < 2 ? kKey : (state >> 8);
    }
    src.set_color_key(kKey);
    // SDL draws straight from the pixel storage of src, with rows of 40 * 4 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.pixels().data(), 40, 6, 32, 40 * 4,
                                                        SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    SDL_SetColorKey(s, SDL_TRUE, kKey);
    // Widths 1 to 21 with shifts 0 to 3 move the source start right and the destination start
    // left, so neither side stays aligned.
    for (int w = 1; w <= 21; ++w) {
        for (int shift = 0; shift < 4; ++shift) {
            // Both destinations start filled with the same colour so unkeyed pixels show any
            // difference.
            gfx::Surface ours(48, 8, 0x0A0B0C);
            gfx::Surface theirs(48, 8, 0x0A0B0C);
            SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(theirs.pixels().data(), 48, 8, 32,
                                                                48 * 4, SDL_PIXELFORMAT_RGB888);
            // SDL takes x, y, width and height; the destination size is ignored by
            // SDL_BlitSurface.
            SDL_Rect from{shift, 1, w, 5};
            SDL_Rect to{3 - shift, 2, 0, 0};
            SDL_BlitSurface(s, &from, d, &to);
            // The SDL surface only wraps the pixels of theirs, so freeing it leaves the result in
            // place.
            SDL_FreeSurface(d);
            // Our blit takes the source as left, top, right and bottom edges, so shift + w and 6
            // match SDL's width w and height 5; true turns on the colour key.
            gfx::blit(ours, 3 - shift, 2, src, {shift, 1, shift + w, 6}, true);
            EXPECT_EQ(ours.pixels(), theirs.pixels()) << "width " << w << " shift " << shift;
        }
    }
    SDL_FreeSurface(s);
}

}  // namespace
