#pragma once
// Reading pictures back in the tests: pixels of a raster canvas or of a PNG file.
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "cairo/OrvCairo.h"

namespace OrvCairoTesting {

// One premultiplied ARGB32 pixel split into bytes.
struct Pixel {
    int A, R, G, B;
};

inline Pixel PixelOf(const unsigned char* data, int stride, int x, int y) {
    std::uint32_t word;
    std::memcpy(&word, data + y * stride + 4 * x, 4);
    return {static_cast<int>(word >> 24), static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
            static_cast<int>(word & 0xFF)};
}

inline Pixel PixelAt(Orvanda::OrvCairo& canvas, int x, int y) {
    return PixelOf(canvas.ImageData(), canvas.ImageStride(), x, y);
}

// A PNG file read back by cairo; null surface status tells failure. Release with cairo_surface_destroy.
inline cairo_surface_t* ReadPNG(const std::string& file) { return cairo_image_surface_create_from_png(file.c_str()); }

} // namespace OrvCairoTesting
