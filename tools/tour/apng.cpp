/*
 * Builds an animated PNG by asking stb for an ordinary PNG of each part and splicing that PNG's
 * IHDR and IDAT bodies into APNG chunks. write_apng first turns the frames into parts: the first
 * frame whole, then each later frame cropped to the box where its RGB differs from the last
 * encoded frame, with unchanged pixels made transparent and blended over. Frames that change
 * nothing only add their delay to the part before. It then writes the signature, the first part's
 * header, acTL, and for each part an fcTL followed by its data chunks, all under one rising
 * sequence number.
 */
#include "tour/apng.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "assetgen/stb_io.h"

namespace tour {

namespace {

using Bytes = std::vector<uint8_t>;

// The CRC-32 that closes every PNG chunk.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask 0u - (crc & 1) is all ones when the low bit is set, so the polynomial is XORed
        // in without a branch; the inversions before and after let a previous result be passed
        // back in to continue it.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(Bytes& out, uint32_t v) {
    // Big-endian, as PNG stores every integer.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void chunk(Bytes& out, std::string_view type, const Bytes& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    // The CRC covers the type and the body but not the length, so it starts after the length.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

uint32_t read32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// What stb's PNG holds: its header and its image data, every IDAT chunk's in order.
struct Encoded {
    Bytes header;
    std::vector<Bytes> data;
};

std::optional<Encoded> encode(int width, int height, const Bytes& rgba) {
    int size = 0;
    uint8_t* png = assetgen_encode_png_rgba(width, height, rgba.data(), &size);
    if (!png) return std::nullopt;
    Encoded e;
    // Skips the 8-byte signature; each chunk takes 12 + length bytes (length, type, body, CRC),
    // and the loop stops when fewer than 12 remain.
    for (size_t at = 8; at + 12 <= static_cast<size_t>(size);) {
        const uint32_t length = read32(png + at);
        const std::string_view type(reinterpret_cast<const char*>(png + at + 4), 4);
        const uint8_t* body = png + at + 8;
        if (type == "IHDR") e.header.assign(body, body + length);
        // stb may split its data over several IDAT chunks; they are kept in order because the
        // frame must carry them as consecutive chunks.
        if (type == "IDAT") e.data.emplace_back(body, body + length);
        at += 12 + length;
    }
    assetgen_free_png(png);
    return e;
}

// The box of the pixels that differ between two frames; an empty box when none does.
gfx::Rect changed_box(const gfx::Surface& a, const gfx::Surface& b) {
    // Starts inverted (left = width, right = 0) so the first differing pixel sets both edges;
    // right and bottom are exclusive. Differences only at (3, 5) and (7, 2) give left 3, right 8,
    // top 2, bottom 6.
    gfx::Rect box{a.width(), a.height(), 0, 0};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) ^ b.pixel(x, y)) & 0xFFFFFFu) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    // With no difference right stays 0, so an empty Rect comes back, which write_apng reads as
    // width 0.
    return box.right > box.left ? box : gfx::Rect{};
}

// The box's pixels as RGBA; with `before`, those it shares with that frame are transparent.
Bytes rgba(const gfx::Surface& s, const gfx::Rect& box, const gfx::Surface* before) {
    Bytes out;
    out.reserve(static_cast<size_t>(box.width()) * box.height() * 4);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t p = s.pixel(x, y) & 0xFFFFFFu;
            if (before && (before->pixel(x, y) & 0xFFFFFFu) == p) {
                // Transparent black, so with blend op 1 the earlier pixel shows through.
                out.insert(out.end(), {0, 0, 0, 0});
            } else {
                out.insert(out.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                       static_cast<uint8_t>(p), 255});
            }
        }
    return out;
}

struct Part {
    gfx::Rect box;
    uint32_t delay_ms;
    bool over;  // drawn over the frame before (else it replaces its box)
    Encoded png;
};

}  // namespace

gfx::Surface half_size(const gfx::Surface& full) {
    // Six bits a channel: no difference to see at this size, and a quarter fewer bytes.
    gfx::Surface half(full.width() / 2, full.height() / 2);
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) {
            uint32_t sum[3] = {};
            for (int k = 0; k < 4; ++k) {
                const uint32_t p = full.pixel(2 * x + k % 2, 2 * y + k / 2);
                sum[0] += (p >> 16) & 0xFF, sum[1] += (p >> 8) & 0xFF, sum[2] += p & 0xFF;
            }
            half.set_pixel(
                x, y,
                (((sum[0] + 2) / 4) << 16 | ((sum[1] + 2) / 4) << 8 | ((sum[2] + 2) / 4)) &
                    0xFCFCFC);
        }
    return half;
}

bool write_apng(const std::filesystem::path& file, const std::vector<ClipFrame>& frames) {
    if (frames.empty()) return false;
    const gfx::Surface& first = frames.front().picture;
    const gfx::Rect whole{0, 0, first.width(), first.height()};
    // A frame that changes nothing lengthens the one before it.
    std::vector<Part> parts;
    // Points at the last encoded picture, not the last frame, so skipped frames are compared
    // against what is actually on screen.
    const gfx::Surface* shown = nullptr;
    for (const ClipFrame& f : frames) {
        const gfx::Rect box = shown ? changed_box(*shown, f.picture) : whole;
        // The first frame always takes the whole box, so parts is never empty when back() is used.
        if (shown && box.width() == 0) {
            parts.back().delay_ms += f.delay_ms;
            continue;
        }
        auto png = encode(box.width(), box.height(), rgba(f.picture, box, shown));
        if (!png) return false;
        parts.push_back({box, f.delay_ms, shown != nullptr, std::move(*png)});
        shown = &f.picture;
    }

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The first part is the whole first frame, so its header gives the canvas size that later
    // offsets refer to.
    chunk(out, "IHDR", parts.front().png.header);
    Bytes control;
    put32(control, static_cast<uint32_t>(parts.size()));
    put32(control, 0);  // plays for ever
    chunk(out, "acTL", control);
    // fcTL and fdAT chunks share this counter while IDAT takes none: two parts, the second with
    // two data chunks, give fcTL 0, IDAT, fcTL 1, fdAT 2, fdAT 3.
    uint32_t sequence = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        Bytes fctl;
        put32(fctl, sequence++);
        put32(fctl, static_cast<uint32_t>(p.box.width()));
        put32(fctl, static_cast<uint32_t>(p.box.height()));
        put32(fctl, static_cast<uint32_t>(p.box.left));
        put32(fctl, static_cast<uint32_t>(p.box.top));
        // With a denominator of 1000 the delay is in milliseconds, capped at 65535.
        put16(fctl, std::min<uint32_t>(p.delay_ms, 0xFFFF));
        put16(fctl, 1000);
        fctl.push_back(0);               // the frame stays when the next is drawn
        fctl.push_back(p.over ? 1 : 0);  // over it, or in place of it
        chunk(out, "fcTL", fctl);
        for (const Bytes& data : p.png.data) {
            if (i == 0) {
                // The first part's data goes in IDAT, so a reader without APNG support shows it as
                // a still.
                chunk(out, "IDAT", data);
            } else {
                Bytes fdat;
                put32(fdat, sequence++);
                fdat.insert(fdat.end(), data.begin(), data.end());
                chunk(out, "fdAT", fdat);
            }
        }
    }
    chunk(out, "IEND", {});
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
    // False when the file could not be opened or written.
    return static_cast<bool>(stream);
}

}  // namespace tour
