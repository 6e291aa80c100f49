/*
 * Implements the canvas over one cairo surface and context. The constructor picks the surface by
 * kind. Raster kinds keep an ARGB32 image that Save, SavePNG, SaveBMP and SavePPM encode and write
 * in one go. File kinds stream cairo's output into FileBytes through AppendToFile, and Finish
 * writes it once. The state setters record what they set in Current before passing it to cairo,
 * and most calls end with Recover, which rebuilds a context in error from Current.
 */
#include "cairo/OrvCairo.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>

#include <cmath>
#include <new>

#include "cairo/OrvCairoRasterFile.h"
#include "main/core/OrvException.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/TextCodec.h"

namespace Orvanda {
namespace {

// cairo's write callback, with a std::string as closure; an allocation failure becomes a cairo
// write error instead of an exception leaving the callback.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

std::string EncodePNG(OrvCairo& canvas) {
    std::string bytes;
    // Flushing puts any pending drawing into the pixels before they are encoded.
    cairo_surface_flush(canvas.GetSurface());
    if (cairo_surface_write_to_png_stream(canvas.GetSurface(), AppendToString, &bytes) != CAIRO_STATUS_SUCCESS)
        throw OrvEIOError("The picture could not be encoded as PNG.");
    return bytes;
}

std::string EncodeBMPOf(OrvCairo& canvas) {
    const unsigned char* data = canvas.ImageData();
    return EncodeBMP(data, canvas.Width, canvas.Height, canvas.ImageStride());
}

std::string EncodePPMOf(OrvCairo& canvas) {
    const unsigned char* data = canvas.ImageData();
    return EncodePPM(data, canvas.Width, canvas.Height, canvas.ImageStride());
}

// Styles 0..5: slant = style mod 3, weight = style div 3.
constexpr cairo_font_slant_t kSlants[3] = {CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_SLANT_ITALIC,
                                           CAIRO_FONT_SLANT_OBLIQUE};

} // namespace

OrvCairo::OrvCairo(unsigned width, unsigned height, OrvCairo_CanvasType type, const std::string& fileName)
    : FileName(fileName), CanvasType(type), Width(width), Height(height) {
    // A type outside the enum gives a null surface, so Context stays null and every drawing method
    // returns at its first check.
    Surface = CreateSurface(type);
    if (!Surface) return;
    // Paints opaque white and sets opaque black through the canvas's own methods, so Current holds
    // the starting colour.
    Context = cairo_create(Surface);
    Clear(1, 1, 1, 1);
    ColorD(0, 0, 0, 1);
}

OrvCairo::~OrvCairo() {
    try {
        Finish();
    } catch (const OrvException&) {
        // A destructor cannot report; callers who need to know call Finish() first.
    }
    // The context is released before the surface it draws on.
    if (Context) cairo_destroy(Context);
    Context = nullptr;
    if (Surface) cairo_surface_destroy(Surface);
    Surface = nullptr;
}

cairo_surface_t* OrvCairo::CreateSurface(OrvCairo_CanvasType type) {
    // The vector surfaces take their size in points as doubles.
    const double w = Width, h = Height;
    switch (type) {
    case ctWin32:
    case ctImage:
        // Both raster kinds share one in-memory image; only the format Save chooses differs.
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(Width), static_cast<int>(Height));
    case ctSVG:
        // With this as closure, cairo's output collects in FileBytes; nothing reaches the disk
        // before Finish.
        return cairo_svg_surface_create_for_stream(AppendToFile, this, w, h);
    case ctPDF:
        return cairo_pdf_surface_create_for_stream(AppendToFile, this, w, h);
    case ctPostScript:
        return cairo_ps_surface_create_for_stream(AppendToFile, this, w, h);
    }
    return nullptr;
}

cairo_status_t OrvCairo::AppendToFile(void* closure, const unsigned char* data, unsigned int length) {
    return AppendToString(&static_cast<OrvCairo*>(closure)->FileBytes, data, length);
}

// cairo stops drawing for good once its context is in error (an invalid string, a singular
// matrix, ...). Start again on a fresh context with the state the canvas has set.
void OrvCairo::Recover() {
    // Nothing to do without a context or while it is still in good state.
    if (!Context || cairo_status(Context) == CAIRO_STATUS_SUCCESS) return;
    // A context made on a finished or failed surface could not draw either, so the broken one is
    // left in place.
    if (Finished || cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) return;
    cairo_destroy(Context);
    Context = cairo_create(Surface);
    // Replays Current; face and size only when they were set, so cairo's defaults stand otherwise.
    cairo_set_source_rgba(Context, Current.R, Current.G, Current.B, Current.A);
    cairo_set_line_width(Context, Current.LineWidth);
    cairo_set_line_cap(Context, Current.Cap);
    cairo_set_line_join(Context, Current.Join);
    if (Current.FaceSet)
        cairo_select_font_face(Context, Current.Face.c_str(), Current.Slant, Current.Weight);
    if (Current.SizeSet) cairo_set_font_size(Context, Current.FontSize);
    if (cairo_status(Context) != CAIRO_STATUS_SUCCESS) {
        // The kept state itself is what cairo refuses: fall back to cairo's defaults.
        cairo_destroy(Context);
        Context = cairo_create(Surface);
        // State's defaults match a fresh cairo context (opaque black, line width 2, butt cap,
        // miter join, size 10), so Current agrees with it again.
        Current = State();
    }
}

void OrvCairo::Save(const std::string& fileName) {
    // File kinds do nothing here and throw nothing; their file comes from Finish.
    if (CanvasType == ctWin32)
        StoreRaster(fileName, EncodeBMPOf);
    else if (CanvasType == ctImage)
        StoreRaster(fileName, EncodePNG);
}

void OrvCairo::SavePNG(const std::string& fileName) {
    // Throws OrvEWrongOperation before anything is encoded for a file kind.
    RequireRaster();
    StoreRaster(fileName, EncodePNG);
}

void OrvCairo::SaveBMP(const std::string& fileName) {
    RequireRaster();
    StoreRaster(fileName, EncodeBMPOf);
}

void OrvCairo::SavePPM(const std::string& fileName) {
    RequireRaster();
    StoreRaster(fileName, EncodePPMOf);
}

void OrvCairo::RequireRaster() const {
    if (!IsRaster()) throw OrvEWrongOperation("Only a raster canvas can be saved as an image file.");
}

void OrvCairo::StoreRaster(const std::string& fileName, std::string (*encode)(OrvCairo&)) {
    // A surface in error has no usable picture, so nothing is written and the target file stays as
    // it was.
    if (!Surface || cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
        throw OrvEIOError(("The picture could not be made for " + fileName + ".").c_str());
    Tavo::WriteFileAtomically(fileName, encode(*this));
}

void OrvCairo::Finish() {
    // Finished is set before finishing, so a throw below or the destructor's later call never
    // finishes the surface twice.
    if (IsRaster() || !Surface || Finished) return;
    Finished = true;
    // Finishing makes cairo emit the rest of the document through AppendToFile into FileBytes.
    cairo_surface_finish(Surface);
    if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
        throw OrvEIOError(("The picture could not be made for " + FileName + ".").c_str());
    std::string bytes;
    // The swap leaves FileBytes empty, and the local copy is freed when Finish returns.
    bytes.swap(FileBytes);
    Tavo::WriteFileAtomically(FileName, bytes);
}

const unsigned char* OrvCairo::ImageData() {
    // Null for file kinds or a canvas without a surface; the flush makes the pixels current.
    if (!IsRaster() || !Surface) return nullptr;
    cairo_surface_flush(Surface);
    return cairo_image_surface_get_data(Surface);
}

int OrvCairo::ImageStride() const {
    if (!IsRaster() || !Surface) return 0;
    return cairo_image_surface_get_stride(Surface);
}

void OrvCairo::ColorD(double r, double g, double b, double a) {
    if (!Context) return;
    // Current is updated first, so if these values put the context in error, Recover's replay
    // fails again and falls back to the defaults.
    Current.R = r;
    Current.G = g;
    Current.B = b;
    Current.A = a;
    cairo_set_source_rgba(Context, r, g, b, a);
    Recover();
}

void OrvCairo::ColorB(unsigned r, unsigned g, unsigned b, unsigned a) {
    // Maps 0..255 onto 0..1: 255 gives 1.0 and 128 about 0.502.
    ColorD(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
}

void OrvCairo::Color(const OrvCairo_Color& color) { ColorD(color.R, color.G, color.B, color.A); }

void OrvCairo::Font(const std::string& face, double size, OrvCairo_FontStyle style) {
    if (!Context) return;
    // A style above cfsBoldOblique keeps the face and changes only the size. For cfsBoldItalic
    // (4): 4 mod 3 = 1 gives italic, 4 div 3 = 1 gives bold.
    if (style <= cfsBoldOblique) {
        Current.FaceSet = true;
        // The decoded UTF-8 name is kept so Recover can select the same face again.
        Current.Face = Tavo::DecodeText(face);
        Current.Slant = kSlants[style % 3];
        Current.Weight = style / 3 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL;
        cairo_select_font_face(Context, Current.Face.c_str(), Current.Slant, Current.Weight);
    }
    Current.SizeSet = true;
    Current.FontSize = size;
    cairo_set_font_size(Context, size);
    Recover();
}

void OrvCairo::LineWidth(double width) {
    if (!Context) return;
    Current.LineWidth = width;
    cairo_set_line_width(Context, width);
    Recover();
}

void OrvCairo::LineCap(OrvCairo_LineCap cap) {
    if (!Context) return;
    switch (cap) {
    case clcButt: Current.Cap = CAIRO_LINE_CAP_BUTT; break;
    case clcRound: Current.Cap = CAIRO_LINE_CAP_ROUND; break;
    case clcSquare: Current.Cap = CAIRO_LINE_CAP_SQUARE; break;
    // A value outside the three leaves Current and the context unchanged.
    default: return;
    }
    cairo_set_line_cap(Context, Current.Cap);
}

void OrvCairo::LineJoin(OrvCairo_LineJoin join) {
    if (!Context) return;
    switch (join) {
    case cljMiter: Current.Join = CAIRO_LINE_JOIN_MITER; break;
    case cljBevel: Current.Join = CAIRO_LINE_JOIN_BEVEL; break;
    case cljRound: Current.Join = CAIRO_LINE_JOIN_ROUND; break;
    default: return;
    }
    cairo_set_line_join(Context, Current.Join);
}

void OrvCairo::Clear(double r, double g, double b, double a) {
    if (!Context) return;
    cairo_save(Context);
    // With alpha 1 the default operator already covers every pixel. cairo_save and cairo_restore
    // bring back the source and operator, so Current still matches the context.
    if (a == 1.0) {
        cairo_set_source_rgb(Context, r, g, b);
    } else {
        // A translucent clear replaces the pixels instead of blending with them.
        cairo_set_source_rgba(Context, r, g, b, a);
        cairo_set_operator(Context, CAIRO_OPERATOR_SOURCE);
    }
    cairo_paint(Context);
    cairo_restore(Context);
    Recover();
}

void OrvCairo::Clear(const OrvCairo_Color& color) {
    double r, g, b, a;
    color.Dispatch(r, g, b, a);
    Clear(r, g, b, a);
}

void OrvCairo::MoveTo(double x, double y) {
    if (!Context) return;
    cairo_move_to(Context, x, y);
    Recover();
}

void OrvCairo::LineTo(double x, double y) {
    if (!Context) return;
    cairo_line_to(Context, x, y);
    Recover();
}

void OrvCairo::LineToRel(double dx, double dy) {
    if (!Context) return;
    cairo_rel_line_to(Context, dx, dy);
    Recover();
}

void OrvCairo::Arc(double xc, double yc, double radius, double angle1, double angle2) {
    if (!Context) return;
    cairo_arc(Context, xc, yc, radius, angle1, angle2);
    Recover();
}

// A full turn, 0 to 2π radians.
void OrvCairo::Circle(double x, double y, double r) { Arc(x, y, r, 0.0, 2.0 * M_PI); }

void OrvCairo::Rectangle(double x, double y, double width, double height) {
    if (!Context) return;
    cairo_rectangle(Context, x, y, width, height);
    Recover();
}

void OrvCairo::ClosePath() {
    if (!Context) return;
    cairo_close_path(Context);
    Recover();
}

void OrvCairo::Stroke() {
    if (!Context) return;
    cairo_stroke(Context);
    Recover();
}

void OrvCairo::StrokePreserve() {
    if (!Context) return;
    cairo_stroke_preserve(Context);
    Recover();
}

void OrvCairo::Fill() {
    if (!Context) return;
    cairo_fill(Context);
    Recover();
}

void OrvCairo::FillPreserve() {
    if (!Context) return;
    cairo_fill_preserve(Context);
    Recover();
}

namespace {

// Where Text puts the pen for its alignment.
void TextOrigin(const cairo_text_extents_t& extents, OrvCairo_HorizontalAlignment horizontal,
                OrvCairo_VerticalAlignment vertical, double& dx, double& dy) {
    // The shifts come from the ink width and height only. For example, a width of 40 with
    // chaCenter starts the pen 20 left of x. cvaTop lowers the baseline by the full ink height and
    // cvaCenter by half of it, with y growing downwards.
    dx = 0.0;
    dy = 0.0;
    switch (horizontal) {
    case chaLeft: break;
    case chaCenter: dx = -extents.width / 2.0; break;
    case chaRight: dx = -extents.width; break;
    }
    switch (vertical) {
    case cvaTop: dy = extents.height; break;
    case cvaCenter: dy = extents.height / 2.0; break;
    case cvaBaseline: break;
    }
}

} // namespace

void OrvCairo::Text(double x, double y, const std::string& text, OrvCairo_HorizontalAlignment horizontal,
                    OrvCairo_VerticalAlignment vertical) {
    if (!Context) return;
    const std::string utf8 = Tavo::DecodeText(text);
    cairo_text_extents_t extents;
    // Measured in the current font before the pen moves, so the alignment matches what is shown.
    cairo_text_extents(Context, utf8.c_str(), &extents);
    double dx, dy;
    TextOrigin(extents, horizontal, vertical, dx, dy);
    cairo_move_to(Context, x + dx, y + dy);
    cairo_show_text(Context, utf8.c_str());
    Recover();
}

LabelBox OrvCairo::TextBox(double x, double y, const std::string& text, OrvCairo_HorizontalAlignment horizontal,
                           OrvCairo_VerticalAlignment vertical) {
    // Without a context the box is empty at (x, y).
    if (!Context) return LabelBox::At(x, y, 0.0, 0.0);
    const std::string utf8 = Tavo::DecodeText(text);
    cairo_text_extents_t extents;
    cairo_text_extents(Context, utf8.c_str(), &extents);
    double dx, dy;
    TextOrigin(extents, horizontal, vertical, dx, dy);
    // Adding the bearings to the pen position gives the top-left corner of the ink, the same pen
    // position Text would use.
    return LabelBox::At(x + dx + extents.x_bearing, y + dy + extents.y_bearing, extents.width, extents.height);
}

} // namespace Orvanda
