#pragma once
// Reader of the program's own signal files (.qsf, versions 1.0 to 1.3). The file is streamed:
// only one channel's block is in memory at a time (plus the integrated traces of version 1.2
// files, which the container keeps in memory).
#include "plugins/readers/common/ReaderPlugin.h"

#include <string>

namespace Orvanda {

class qsf : public Tavo::signalprocessing {
public:
    qsf(const std::string& AFileName, const std::string& ATempFileName, Tavo::LogList* ALog,
        const std::string& ACommandLine);

    // The magnification stored in the file for the channel.
    double GetRecounter(unsigned AChannel) override;

    static void Fill(Tavo::OrvPluginInfo& AInfo);

    double MagnificationFactors[Tavo::MaxSignalChannels] = {};
    std::string TempFileName;

private:
    void Load();
};

} // namespace Orvanda
