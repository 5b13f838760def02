#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/surface.h"

// An animated PNG of frames that mostly repeat one another, for the README's clip: the first
// frame whole, then each frame only where it differs from the one before (the rest of its box
// transparent, drawn over the last), so that a few hundred frames of play stay small. The pixels
// are compressed by stb_image_write (the generator's copy); this file only sorts the frames and
// wraps stb's image data in APNG's chunks, which stb does not write.
namespace tour {

struct ClipFrame {
    gfx::Surface picture;
    uint32_t delay_ms = 0;  // how long it shows
};

// Writes the frames, all of one size, as FILE, looping for ever; false when it can't.
bool write_apng(const std::filesystem::path& file, const std::vector<ClipFrame>& frames);

// The surface at half its width and height, each pixel the mean of the four it covers, in six
// bits a channel.
gfx::Surface half_size(const gfx::Surface& full);

}  // namespace tour
