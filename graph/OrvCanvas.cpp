/*
 * Implements the canvas primitives over a Format_RGB32 QImage. One-pixel lines are rasterised
 * straight into the image bits with clipping, dash patterns and pen modes. Wide lines, ellipses,
 * text and picture copies go through QPainter. ToPixel gives the packed pen and brush pixels, and
 * CombinePixel merges them with the image bytes under non-copy modes. TOrvBitmap owns the image
 * its canvas points at.
 */
#include "graph/OrvCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Orvanda {

namespace {

// On and off runs of the dashed styles of a one-pixel pen.
struct TPattern {
    // Run lengths in pixels, alternating on and off and starting with on; only the first Count
    // entries count.
    int Runs[6];
    int Count;
};

const TPattern* PatternOf(TPenStyle AStyle) {
    static const TPattern dash{{18, 6}, 2};
    static const TPattern dot{{3, 3}, 2};
    static const TPattern dashDot{{9, 6, 3, 6}, 4};
    static const TPattern dashDotDot{{9, 3, 3, 3, 3, 3}, 6};
    switch (AStyle) {
    case psDash: return &dash;
    case psDot: return &dot;
    case psDashDot: return &dashDot;
    case psDashDotDot: return &dashDotDot;
    default: return nullptr;
    }
}

// Dash-dot has period 9 + 6 + 3 + 6 = 24. Step 11 lies past the 9-pixel dash, inside the 6-pixel
// gap, so it is off. A null pattern, used for solid lines, is always on.
bool PatternOn(const TPattern* APattern, long long AStep) {
    if (!APattern) return true;
    int period = 0;
    for (int i = 0; i < APattern->Count; ++i) period += APattern->Runs[i];
    long long pos = AStep % period;
    for (int i = 0; i < APattern->Count; ++i) {
        if (pos < APattern->Runs[i]) return i % 2 == 0;
        pos -= APattern->Runs[i];
    }
    return true;
}

void Normalize(int& A1, int& A2) {
    if (A1 > A2) std::swap(A1, A2);
}

} // namespace

namespace {
// Far beyond any bitmap, yet small enough that pixel arithmetic on it cannot overflow.
constexpr double PixelLimit = 1 << 28;
} // namespace

// 1 << 28 is about 268 million, so sums and differences of two accepted pixels stay within int.
bool TruncPixel(double AValue, int& APixel) {
    if (!std::isfinite(AValue) || AValue > PixelLimit || AValue < -PixelLimit) return false;
    APixel = int(AValue);
    return true;
}

int TruncPixelOrZero(double AValue) {
    int p = 0;
    return TruncPixel(AValue, p) ? p : 0;
}

// Each case applies the bitwise operation its mode names to one byte; a mode value outside the
// enum leaves the destination unchanged.
std::uint8_t ApplyPenMode(TPenMode AMode, std::uint8_t APen, std::uint8_t ADest) {
    const std::uint8_t p = APen, d = ADest;
    switch (AMode) {
    case pmBlack: return 0;
    case pmWhite: return 255;
    case pmNop: return d;
    case pmNot: return std::uint8_t(~d);
    case pmCopy: return p;
    case pmNotCopy: return std::uint8_t(~p);
    case pmMergePenNot: return std::uint8_t(p | ~d);
    case pmMaskPenNot: return std::uint8_t(p & ~d);
    case pmMergeNotPen: return std::uint8_t(~p | d);
    case pmMaskNotPen: return std::uint8_t(~p & d);
    case pmMerge: return std::uint8_t(p | d);
    case pmNotMerge: return std::uint8_t(~(p | d));
    case pmMask: return std::uint8_t(p & d);
    case pmNotMask: return std::uint8_t(~(p & d));
    case pmXor: return std::uint8_t(p ^ d);
    case pmNotXor: return std::uint8_t(~(p ^ d));
    }
    return d;
}

std::uint32_t CombinePixel(TPenMode AMode, std::uint32_t APen, std::uint32_t ADest) {
    // Alpha is forced to 0xFF, while shifts 0, 8 and 16 handle blue, green and red. For example,
    // pmXor of pen 0xFF0000FF over destination 0xFF0000FF gives 0xFF000000.
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= std::uint32_t(ApplyPenMode(AMode, std::uint8_t(APen >> shift), std::uint8_t(ADest >> shift))) << shift;
    return out;
}

void TOrvCanvas::LineTo(int AX, int AY) {
    const QPoint from = FPenPos;
    FPenPos = QPoint(AX, AY);
    if (FImage->isNull() || Pen.Style == psClear || Pen.Mode == pmNop) return;
    if (Pen.Width > 1) {
        WideLine(from, FPenPos);
        return;
    }
    const long long x0 = from.x(), y0 = from.y();
    // Deltas are taken in long long so that differences of far-apart int coordinates cannot
    // overflow.
    const long long dx = std::llabs(AX - x0), dy = std::llabs(AY - y0);
    const int sx = AX >= x0 ? 1 : -1, sy = AY >= y0 ? 1 : -1;
    const TPattern* pattern = PatternOf(Pen.Style);
    const long long w = FImage->width(), h = FImage->height();
    // Steps along the major axis; the minor coordinate of step i is computed directly, so only
    // the steps whose major coordinate lies inside the image are visited.
    auto clipSteps = [](long long AStart, int AStep, long long ACount, long long ALimit, long long& AFirst,
                        long long& ALast) {
        // i in [0, ACount) with 0 <= AStart + AStep*i < ALimit
        long long lo = 0, hi = ACount - 1;
        // Solves 0 ≤ AStart + AStep·i < ALimit for i. With start −3, step +1, 10 steps and limit
        // 5, lo is 3 and hi is min(9, 7) = 7, so only coordinates 0 … 4 are visited; a negative
        // step mirrors the bounds.
        if (AStep > 0) {
            lo = std::max(lo, -AStart);
            hi = std::min(hi, ALimit - 1 - AStart);
        } else {
            lo = std::max(lo, AStart - (ALimit - 1));
            hi = std::min(hi, AStart);
        }
        AFirst = lo;
        ALast = hi;
    };
    uchar* const bits = FImage->bits();
    const qsizetype stride = FImage->bytesPerLine();
    const std::uint32_t penPixel = ToPixel(Pen.Color);
    const bool copyMode = Pen.Mode == pmCopy;
    const TPenMode mode = Pen.Mode;
    // Pixel of step i: major coordinate start + i, minor coordinate round(i * minor / major)
    // (halves away from the start), kept incrementally from the first visible step.
    auto run = [&](long long AMajor0, int AMajorStep, long long AMajorCount, long long AMajorLimit, long long AMinor0,
                   int AMinorStep, long long AMinorDelta, long long AMinorLimit, bool AXMajor) {
        long long first, last;
        clipSteps(AMajor0, AMajorStep, AMajorCount, AMajorLimit, first, last);
        // A zero-length line has count 0, which makes hi −1, so it returns here before anything is
        // divided by den = 0.
        if (first > last) return;
        const long long den = 2 * AMajorCount;
        // q is floor((2·i·delta + count) / (2·count)), that is i·delta/count rounded half up, and
        // each later step adds 2·delta to r and carries into q. From (0,0) to (4,1), den is 8, and
        // steps 0 … 3 give num 4, 6, 8, 10, so the minor coordinates are 0, 0, 1, 1. Step 4, the
        // end pixel, is beyond ACount − 1 and is never drawn.
        long long num = 2 * first * AMinorDelta + AMajorCount;
        long long q = num / den, r = num % den;
        for (long long i = first; i <= last; ++i) {
            const long long minor = AMinor0 + AMinorStep * q;
            // Pixels whose minor coordinate leaves the image are skipped but still advance the
            // error term. The pattern is indexed by the step from the line's start, so dashes stay
            // in place however the line is clipped.
            if (minor >= 0 && minor < AMinorLimit && (!pattern || PatternOn(pattern, i))) {
                const long long major = AMajor0 + AMajorStep * i;
                const long long x = AXMajor ? major : minor, y = AXMajor ? minor : major;
                std::uint32_t& px = reinterpret_cast<std::uint32_t*>(bits + y * stride)[x];
                px = copyMode ? penPixel : CombinePixel(mode, penPixel, px);
            }
            r += 2 * AMinorDelta;
            while (r >= den) {
                r -= den;
                ++q;
            }
        }
    };
    // The longer axis is the major one, so each step moves one pixel along it and at most one
    // along the other, leaving no gaps.
    if (dx >= dy) run(x0, sx, dx, w, y0, sy, dy, h, true);
    else run(y0, sy, dy, h, x0, sx, dx, w, false);
}

void TOrvCanvas::WideLine(QPoint AFrom, QPoint ATo) {
    QPainter painter(FImage);
    QPen pen(ToQColor(Pen.Color));
    pen.setWidth(Pen.Width);
    pen.setCapStyle(Qt::RoundCap);
    switch (Pen.Style) {
    case psDash: pen.setStyle(Qt::DashLine); break;
    case psDot: pen.setStyle(Qt::DotLine); break;
    case psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    painter.setPen(pen);
    painter.drawLine(AFrom, ATo);
}

void TOrvCanvas::FillRect(int AX1, int AY1, int AX2, int AY2) {
    Normalize(AX1, AX2);
    Normalize(AY1, AY2);
    const int x1 = std::max(AX1, 0), x2 = std::min(AX2, FImage->width());
    const int y1 = std::max(AY1, 0), y2 = std::min(AY2, FImage->height());
    if (x1 >= x2 || y1 >= y2) return;
    const std::uint32_t px = ToPixel(Brush.Color);
    for (int y = y1; y < y2; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(FImage->scanLine(y));
        std::fill(row + x1, row + x2, px);
    }
}

void TOrvCanvas::Rectangle(int AX1, int AY1, int AX2, int AY2) {
    Normalize(AX1, AX2);
    Normalize(AY1, AY2);
    // Empty areas are rejected before clipping, and the edge tests below use the unclipped
    // corners, so a side lying outside the image gets no outline.
    if (AX1 >= AX2 || AY1 >= AY2) return;
    const int x1 = std::max(AX1, 0), x2 = std::min(AX2, FImage->width());
    const int y1 = std::max(AY1, 0), y2 = std::min(AY2, FImage->height());
    if (x1 >= x2 || y1 >= y2) return;
    const bool outline = Pen.Style != psClear;
    const std::uint32_t brushPixel = ToPixel(Brush.Color);
    const std::uint32_t penPixel = ToPixel(Pen.Color);
    for (int y = y1; y < y2; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(FImage->scanLine(y));
        for (int x = x1; x < x2; ++x) {
            const bool edge = outline && (x == AX1 || x == AX2 - 1 || y == AY1 || y == AY2 - 1);
            if (!edge && Brush.Style == bsClear) continue;
            const std::uint32_t src = edge ? penPixel : brushPixel;
            row[x] = Pen.Mode == pmCopy ? src : CombinePixel(Pen.Mode, src, row[x]);
        }
    }
}

void TOrvCanvas::FrameRect(int AX1, int AY1, int AX2, int AY2) {
    Normalize(AX1, AX2);
    Normalize(AY1, AY2);
    if (AX1 >= AX2 || AY1 >= AY2) return;
    // The pen becomes a solid one-pixel copy in the brush colour, so the frame takes the direct
    // LineTo path; the caller's pen is restored at the end.
    const TOrvPen saved = Pen;
    Pen.Color = Brush.Color;
    Pen.Style = psSolid;
    Pen.Mode = pmCopy;
    Pen.Width = 1;
    MoveTo(AX1, AY1);
    // Each LineTo excludes its end pixel and the next one starts there, so the four sides cover
    // the frame's corners from (AX1, AY1) to (AX2 − 1, AY2 − 1) once each.
    LineTo(AX2 - 1, AY1);
    LineTo(AX2 - 1, AY2 - 1);
    LineTo(AX1, AY2 - 1);
    LineTo(AX1, AY1);
    Pen = saved;
}

void TOrvCanvas::Ellipse(int AX1, int AY1, int AX2, int AY2) {
    Normalize(AX1, AX2);
    Normalize(AY1, AY2);
    if (FImage->isNull() || AX2 - AX1 < 1 || AY2 - AY1 < 1) return;
    QPainter painter(FImage);
    if (Pen.Style == psClear) painter.setPen(Qt::NoPen);
    else painter.setPen(QPen(ToQColor(Pen.Color), 0));
    if (Brush.Style == bsClear) painter.setBrush(Qt::NoBrush);
    else painter.setBrush(ToQColor(Brush.Color));
    // Width and height are passed one smaller than the area so that the outline stays within
    // columns AX1 … AX2 − 1 and rows AY1 … AY2 − 1.
    painter.drawEllipse(QRect(AX1, AY1, AX2 - AX1 - 1, AY2 - AY1 - 1));
}

void TOrvCanvas::TextOut(int AX, int AY, const std::string& AText) {
    if (FImage->isNull() || AText.empty()) return;
    if (Brush.Style == bsSolid) FillRect(AX, AY, AX + TextWidth(AText), AY + TextHeight(AText));
    QPainter painter(FImage);
    painter.setFont(Font.QtFont());
    painter.setPen(ToQColor(Font.Color()));
    // drawText positions by the baseline, so adding the ascent places the text by its top-left
    // corner.
    painter.drawText(AX, AY + Font.Ascent(), QString::fromStdString(AText));
}

void TOrvCanvas::Draw(int AX, int AY, const QImage& APicture) {
    if (FImage->isNull() || APicture.isNull()) return;
    QPainter painter(FImage);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(AX, AY, APicture);
}

void TOrvCanvas::StretchDraw(int ALeft, int ATop, int ARight, int ABottom, const QImage& APicture) {
    if (FImage->isNull() || APicture.isNull() || ALeft == ARight || ATop == ABottom) return;
    const bool mirrorX = ARight < ALeft, mirrorY = ABottom < ATop;
    Normalize(ALeft, ARight);
    Normalize(ATop, ABottom);
    // The picture itself is flipped and the target rectangle normalised, so QPainter always gets a
    // positive width and height; left 10, right 0 draws a mirrored picture over columns 0 … 9.
    const QImage source = (mirrorX || mirrorY) ? APicture.mirrored(mirrorX, mirrorY) : APicture;
    QPainter painter(FImage);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(ALeft, ATop, ARight - ALeft, ABottom - ATop), source);
}

void TOrvCanvas::SetPixel(int AX, int AY, TColor AColor) {
    if (AX < 0 || AY < 0 || AX >= FImage->width() || AY >= FImage->height()) return;
    reinterpret_cast<std::uint32_t*>(FImage->scanLine(AY))[AX] = ToPixel(AColor);
}

TColor TOrvCanvas::Pixel(int AX, int AY) const {
    if (AX < 0 || AY < 0 || AX >= FImage->width() || AY >= FImage->height()) return clBlack;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(FImage->constScanLine(AY))[AX];
    // Format_RGB32 keeps red in bits 16–23, green in 8–15 and blue in 0–7; the top byte is
    // ignored.
    return RGBColor(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
}

void TOrvBitmap::SetSize(int AWidth, int AHeight) {
    // A zero or negative size gives a null image, which LineTo, Ellipse, TextOut and the picture
    // copies test for before drawing.
    if (AWidth <= 0 || AHeight <= 0) {
        FImage = QImage();
        return;
    }
    if (FImage.width() == AWidth && FImage.height() == AHeight) return;
    // Assigning to FImage keeps its address, so the canvas, which holds a pointer to FImage, draws
    // on the new picture.
    FImage = QImage(AWidth, AHeight, QImage::Format_RGB32);
    FImage.fill(Qt::white);
}

} // namespace Orvanda
