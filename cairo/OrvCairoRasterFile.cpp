/*
 * Turns a raster of 32-bit pixels, given as width, height and a row stride in bytes, into the
 * bytes of a BMP file or a plain-text PPM file, returned as a string for the caller to write. Both
 * encoders read each pixel through PixelAt as one native-order word. They keep only its low three
 * bytes, so alpha is dropped and premultiplied colour is not undone. BMP writes each pixel as the
 * bytes blue, green, red, bottom row first. PPM writes red, green and blue as decimal numbers, top
 * row first.
 */
#include "cairo/OrvCairoRasterFile.h"

#include <cstdint>
#include <cstring>

namespace Orvanda {
namespace {

// The offset is computed in ptrdiff_t so that y * stride is not done in int. The memcpy reads the
// word without an aligned or typed pointer. Example: x = 2, y = 1, stride 16 gives offset 16 + 8 =
// 24.
std::uint32_t PixelAt(const unsigned char* pixels, int stride, unsigned x, unsigned y) {
    std::uint32_t word;
    std::memcpy(&word, pixels + static_cast<std::ptrdiff_t>(y) * stride + 4 * static_cast<std::ptrdiff_t>(x),
                sizeof word);
    return word;
}

// Writes the lowest byte first. With bytes = 3 a word 0xAARRGGBB gives BB, GG, RR, and AA is never
// written.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

} // namespace

std::string EncodeBMP(const unsigned char* pixels, unsigned width, unsigned height, int stride) {
    // Each row is rounded up to a multiple of four bytes: width 3 needs 9 bytes and gets 12, width
    // 5 needs 15 and gets 16.
    const std::uint32_t rowBytes = (3u * width + 3u) & ~3u;
    const std::uint32_t imageBytes = rowBytes * height;
    // A 14-byte file header followed by the 40-byte info header, so the pixels start at byte 54.
    const std::uint32_t headerBytes = 14 + 40;
    std::string out;
    out.reserve(headerBytes + imageBytes);
    out += "BM";
    PutLittleEndian(out, headerBytes + imageBytes, 4);
    PutLittleEndian(out, 0, 4);           // reserved
    PutLittleEndian(out, headerBytes, 4); // offset of the pixels
    PutLittleEndian(out, 40, 4);          // BITMAPINFOHEADER
    PutLittleEndian(out, width, 4);
    PutLittleEndian(out, height, 4); // positive: rows bottom-up
    PutLittleEndian(out, 1, 2);      // planes
    PutLittleEndian(out, 24, 2);     // bits per pixel
    PutLittleEndian(out, 0, 4);      // BI_RGB
    PutLittleEndian(out, imageBytes, 4);
    PutLittleEndian(out, 2835, 4); // 72 dpi
    PutLittleEndian(out, 2835, 4);
    // The colours-used and important-colours fields are zero, as a 24-bit picture has no palette.
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 0, 4);
    // row-- > 0 visits height-1 down to 0 and stops without unsigned wrap-around. Height 0 writes
    // no rows.
    for (unsigned row = height; row-- > 0;) {
        const std::size_t start = out.size();
        for (unsigned x = 0; x < width; ++x) PutLittleEndian(out, PixelAt(pixels, stride, x, row), 3);
        // Zero bytes fill the row out to rowBytes: width 3 writes 9 pixel bytes, then 3 zeros.
        out.append(rowBytes - (out.size() - start), '\0');
    }
    return out;
}

std::string EncodePPM(const unsigned char* pixels, unsigned width, unsigned height, int stride) {
    std::string out = "P3\r\n" + std::to_string(width) + " " + std::to_string(height) + "\r\n255\r\n";
    // Reserves about 12 characters per pixel (three numbers of up to three digits, each with a
    // blank) plus the CR LF of each row.
    out.reserve(out.size() + static_cast<std::size_t>(width) * height * 12 + height * 2);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const std::uint32_t p = PixelAt(pixels, stride, x, y);
            // The shifts take red, green and blue out of 0xAARRGGBB. Each number is followed by a
            // blank, so a row ends in " \r\n".
            for (int shift : {16, 8, 0}) {
                out += std::to_string((p >> shift) & 0xFFu);
                out += ' ';
            }
        }
        out += "\r\n";
    }
    return out;
}

} // namespace Orvanda
