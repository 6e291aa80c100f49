#pragma once
// A canvas that keeps the values of a histogram; it draws nothing yet.
#include <string>
#include <vector>

#include "cairo/OrvCairo.h"

namespace Orvanda {

struct OrvCairo_Histogram_InputData {
    std::vector<double> Values;
};

class OrvCairo_Histogram : public OrvCairo {
public:
    OrvCairo_Histogram(unsigned width, unsigned height, OrvCairo_CanvasType type, const std::string& fileName,
                       const OrvCairo_Histogram_InputData& input);
    ~OrvCairo_Histogram() override = default;

    std::vector<double> Values;
    int BinCount = 10;
};

} // namespace Orvanda
