#pragma once
// OrvCairo: a drawing canvas over exactly one cairo surface and one cairo context.
//
// Raster kinds (ctWin32, the screen picture, and ctImage) live in memory as ARGB32 images and are
// delivered by Save (BMP or PNG), SavePNG/SaveBMP/SavePPM or by copying the image (see
// cairo/qt/OrvCairoQt.h). File kinds (SVG, PDF, PostScript) are drawn into memory and written to
// FileName by Finish(), or by the destructor when the caller never called Finish(). Every file is
// written to a temporary file in the target folder and renamed over the target only when complete;
// a file that cannot be written raises OrvEIOError from Save/Finish.
//
// Texts may be UTF-8 or Windows-1250 (station names from older files): they reach cairo as valid
// UTF-8. Should cairo's context ever fall into an error state, the canvas makes a fresh context on
// the same surface with the same drawing state, so one bad call never stops later drawing.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "cairo/OrvCairoColor.h"
#include "cairo/OrvCairoLabels.h"

namespace Orvanda {

enum OrvCairo_CanvasType : std::uint8_t { ctWin32 = 0, ctImage = 1, ctSVG = 2, ctPDF = 3, ctPostScript = 4 };
enum OrvCairo_HorizontalAlignment : std::uint8_t { chaLeft = 0, chaCenter = 1, chaRight = 2 };
enum OrvCairo_VerticalAlignment : std::uint8_t { cvaTop = 0, cvaCenter = 1, cvaBaseline = 2 };
enum OrvCairo_FontStyle : std::uint8_t {
    cfsNormal = 0,
    cfsItalic = 1,
    cfsOblique = 2,
    cfsBold = 3,
    cfsBoldItalic = 4,
    cfsBoldOblique = 5
};
enum OrvCairo_LineCap : std::uint8_t { clcButt = 0, clcRound = 1, clcSquare = 2 };
enum OrvCairo_LineJoin : std::uint8_t { cljMiter = 0, cljBevel = 1, cljRound = 2 };

class OrvCairo {
public:
    // Width and height in pixels (raster kinds) or points (file kinds). The new picture is opaque
    // white and the drawing colour opaque black. A type outside 0..4 makes a canvas without a
    // surface, which draws nothing.
    OrvCairo(unsigned width, unsigned height, OrvCairo_CanvasType type, const std::string& fileName);
    virtual ~OrvCairo();
    OrvCairo(const OrvCairo&) = delete;
    OrvCairo& operator=(const OrvCairo&) = delete;

    // ctWin32 writes a BMP file, ctImage a PNG file; the file kinds do nothing (see Finish).
    // Throws OrvEIOError when the file could not be written completely.
    virtual void Save(const std::string& fileName);
    // The raster picture in a given format (ctWin32 and ctImage; OrvEWrongOperation otherwise).
    void SavePNG(const std::string& fileName);
    void SaveBMP(const std::string& fileName);
    void SavePPM(const std::string& fileName);
    // File kinds: completes the picture and writes FileName; later calls do nothing. Throws
    // OrvEIOError when the file could not be written. Other kinds: nothing.
    void Finish();

    // The ARGB32 (premultiplied, native-endian 32-bit words) pixels of a raster canvas with the
    // drawing flushed, or null for the file kinds.
    const unsigned char* ImageData();
    int ImageStride() const;
    bool IsRaster() const { return CanvasType == ctWin32 || CanvasType == ctImage; }

    // Drawing state.
    void ColorD(double r, double g, double b, double a);
    void ColorB(unsigned r, unsigned g, unsigned b, unsigned a);
    void Color(const OrvCairo_Color& color);
    void Font(const std::string& face, double size, OrvCairo_FontStyle style);
    void LineWidth(double width);
    void LineCap(OrvCairo_LineCap cap);
    void LineJoin(OrvCairo_LineJoin join);
    void Clear(double r, double g, double b, double a);
    void Clear(const OrvCairo_Color& color);

    // Path and painting, surface units, origin top-left, y downwards.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void LineToRel(double dx, double dy);
    void Arc(double xc, double yc, double radius, double angle1, double angle2);
    void Circle(double x, double y, double r);
    void Rectangle(double x, double y, double width, double height);
    void ClosePath();
    void Stroke();
    void StrokePreserve();
    void Fill();
    void FillPreserve();
    // Text aligned by its ink extents at (x, y).
    void Text(double x, double y, const std::string& text, OrvCairo_HorizontalAlignment horizontal,
              OrvCairo_VerticalAlignment vertical);
    // The box the ink of Text with the same arguments covers, in the current font.
    LabelBox TextBox(double x, double y, const std::string& text, OrvCairo_HorizontalAlignment horizontal,
                     OrvCairo_VerticalAlignment vertical);

    cairo_surface_t* GetSurface() const { return Surface; }
    cairo_t* GetContext() const { return Context; }

    const std::string FileName;
    const OrvCairo_CanvasType CanvasType;
    const unsigned Width;
    const unsigned Height;

private:
    // The drawing state that the canvas sets, kept to rebuild a context that fell into error.
    struct State {
        double R = 0.0, G = 0.0, B = 0.0, A = 1.0;
        double LineWidth = 2.0;
        cairo_line_cap_t Cap = CAIRO_LINE_CAP_BUTT;
        cairo_line_join_t Join = CAIRO_LINE_JOIN_MITER;
        bool FaceSet = false;
        std::string Face;
        cairo_font_slant_t Slant = CAIRO_FONT_SLANT_NORMAL;
        cairo_font_weight_t Weight = CAIRO_FONT_WEIGHT_NORMAL;
        bool SizeSet = false;
        double FontSize = 10.0;
    };

    cairo_surface_t* CreateSurface(OrvCairo_CanvasType type);
    void Recover();
    void RequireRaster() const;
    void StoreRaster(const std::string& fileName, std::string (*encode)(OrvCairo&));
    static cairo_status_t AppendToFile(void* closure, const unsigned char* data, unsigned int length);

    cairo_surface_t* Surface = nullptr;
    cairo_t* Context = nullptr;
    State Current;
    std::string FileBytes; // the file kinds' picture until Finish writes it
    bool Finished = false;
};

} // namespace Orvanda
