/*
 * Builds a histogram canvas by passing size, type and file name to the base canvas and copying the
 * input's values.
 */
#include "cairo/OrvCairoHistogram.h"

namespace Orvanda {

OrvCairo_Histogram::OrvCairo_Histogram(unsigned width, unsigned height, OrvCairo_CanvasType type,
                                       const std::string& fileName, const OrvCairo_Histogram_InputData& input)
    : OrvCairo(width, height, type, fileName), Values(input.Values) {}

} // namespace Orvanda
