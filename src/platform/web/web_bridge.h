#pragma once
#include <cstddef>
#include <cstdint>

// The browser's side of the web backend, written in the library_*.js files beside this one.
extern "C" {
// The value of the message id or pointer kind called `name` (messages.h), handed to the page's
// script before the window opens: the script writes none of them itself.
void vasul_web_message_id(const char* name, uint32_t value);
int vasul_web_open();
int vasul_web_take_input(uint32_t* out, int capacity);
int vasul_web_display_lost();
void vasul_web_present(const uint32_t* rgba);
void vasul_web_hide_cursor();
void vasul_web_close();
void vasul_web_ended(int code);
void vasul_web_after_passes(double passes);
// The screen now shown: the scene's number and `count` control areas, four words each (left,
// top, right, bottom).
void vasul_web_screen(int scene, const int32_t* areas, int count);
// The file layer has put a new version of the file at `path` in place.
void vasul_web_file_replaced(const char* path);

int vasul_web_audio_init();
void vasul_web_audio_open(int id, const uint8_t* data, size_t size);
void vasul_web_audio_free(int id);
void vasul_web_audio_play(int channel, int id);
void vasul_web_audio_volume(int channel, int volume);
int vasul_web_audio_playing(int channel);
void vasul_web_audio_stop(int channel);
void vasul_web_audio_close();
}
