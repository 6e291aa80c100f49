#pragma once
// Reader of ARAMIS analogue recordings (.s25, .s16): a 21-byte header and channel-interleaved
// 16-bit samples. The file carries no station data and no magnification factor.
#include "plugins/readers/common/ReaderPlugin.h"

#include <string>

namespace Orvanda {

class aramis2sig : public Tavo::signalprocessing {
public:
    aramis2sig(const std::string& AFileName, const std::string& ATempFileName, Tavo::LogList* ALog,
               const std::string& ACommandLine);

    // Never a factor: the reader does not set RecounterExists.
    double GetRecounter(unsigned AChannel) override;

    static void Fill(Tavo::OrvPluginInfo& AInfo);
};

} // namespace Orvanda
