#pragma once
// PNG writing for the generator, from stb_image_write. The game's own stb_image is built for
// BMP only; this copy is private to the generator.
#ifdef __cplusplus
extern "C" {
#endif

// Writes 8-bit RGB pixels as a PNG file; 0 on failure.
int assetgen_write_png(const char* path, int width, int height, const unsigned char* rgb);
// Writes 8-bit RGBA pixels (straight alpha) as a PNG file; 0 on failure.
int assetgen_write_png_rgba(const char* path, int width, int height, const unsigned char* rgba);

// Encodes 8-bit RGBA pixels (straight alpha) as PNG in memory: the file's bytes and their count
// in *size, to be freed with assetgen_free_png; NULL on failure.
unsigned char* assetgen_encode_png_rgba(int width, int height, const unsigned char* rgba,
                                        int* size);
void assetgen_free_png(unsigned char* png);

#ifdef __cplusplus
}
#endif
