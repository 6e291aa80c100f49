#pragma once
// Encoders for raster pictures held as 32-bit words 0xAARRGGBB in native byte order (cairo's
// ARGB32 and Qt's ARGB32/RGB32 layouts). The colour bytes are written as they are stored.
#include <string>

namespace Orvanda {

// A Windows bitmap file: 24 bits per pixel, rows bottom-up, each padded to four bytes.
std::string EncodeBMP(const unsigned char* pixels, unsigned width, unsigned height, int stride);

// Plain-text NetPBM ("P3"): the lines "P3", "width height" and "255", then one line per pixel row
// from the top holding red, green and blue of each pixel, each followed by one blank.
std::string EncodePPM(const unsigned char* pixels, unsigned width, unsigned height, int stride);

} // namespace Orvanda
