/* A private, static copy of stb_image_write: static so that none of its symbols clash with
   anything else the generator links. */
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_io.h"

#include <stb_image_write.h>

int assetgen_write_png(const char* path, int width, int height, const unsigned char* rgb) {
    return stbi_write_png(path, width, height, 3, rgb, width * 3);
}

int assetgen_write_png_rgba(const char* path, int width, int height, const unsigned char* rgba) {
    return stbi_write_png(path, width, height, 4, rgba, width * 4);
}

unsigned char* assetgen_encode_png_rgba(int width, int height, const unsigned char* rgba,
                                        int* size) {
    return stbi_write_png_to_mem(rgba, width * 4, width, height, 4, size);
}

void assetgen_free_png(unsigned char* png) {
    STBIW_FREE(png);
}
