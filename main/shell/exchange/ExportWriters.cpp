/*
 * Builds each export file's whole content in memory and hands it to Tavo::WriteFileAtomically in
 * one call. Text lines are joined with LF. Report lines have their markup stripped by
 * Tavo::StripMarkup and then go the same way. A picture is either encoded as BMP through a QBuffer
 * or rendered by NetPBMText as a plain-text pixmap.
 */
#include "main/shell/exchange/ExportWriters.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/TextHelpers.h"
#include "main/core/platform/AtomicFile.h"

#include <QBuffer>

// Every line gets its LF, the last one included, so an empty list writes an empty file.
void WriteTextLines(const std::string& AFileName, const std::vector<std::string>& ALines) {
    std::string text;
    for (const std::string& line : ALines) {
        text += line;
        text += '\n';
    }
    Tavo::WriteFileAtomically(AFileName, text);
}

void WriteReportLines(const std::string& AFileName, const std::vector<std::string>& ALines) {
    std::vector<std::string> plain;
    Tavo::StripMarkup(ALines, plain);
    WriteTextLines(AFileName, plain);
}

void WriteBitmapFile(const std::string& AFileName, const QImage& AImage) {
    QByteArray bytes;
    // The bitmap is encoded into memory first, so a null image or a failed encoder throws before
    // anything touches the disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (AImage.isNull() || !AImage.save(&buffer, "BMP"))
        throw Orvanda::OrvEIOError(("Unable to make the bitmap of " + AFileName + ".").c_str());
    Tavo::WriteFileAtomically(AFileName, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

std::string NetPBMText(const QImage& AImage) {
    // Converting to RGB32 gives every row one QRgb per pixel, whatever the source format, so each
    // scan line can be read as a QRgb array.
    const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
    std::string text = "P3\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n255\n";
    // At most "255 255 255 " per pixel.
    text.reserve(text.size() + std::size_t(image.width()) * std::size_t(image.height()) * 12 + std::size_t(image.height()));
    // Example: a 2 x 1 image of a red and a white pixel gives "P3\n2 1\n255\n255 0 0 255 255 255
    // \n".
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            for (int component : {qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) {
                text += std::to_string(component);
                text += ' ';
            }
        }
        text += '\n';
    }
    return text;
}

void WriteNetPBMFile(const std::string& AFileName, const QImage& AImage) {
    if (AImage.isNull()) throw Orvanda::OrvEIOError(("Unable to make the picture of " + AFileName + ".").c_str());
    Tavo::WriteFileAtomically(AFileName, NetPBMText(AImage));
}
