#pragma once
// Reader of EMAG binary signal files (.bin): a header, per station one record with one or three
// sensor records, then every component's samples as doubles.
#include "plugins/readers/common/ReaderPlugin.h"

#include <string>

namespace Orvanda {

class emag2sig : public Tavo::signalprocessing {
public:
    emag2sig(const std::string& AFileName, const std::string& ATempFileName, Tavo::LogList* ALog,
             const std::string& ACommandLine);
    ~emag2sig() override = default;

    // 0.001 times the sensor's polarity (+1 or -1).
    double GetRecounter(unsigned AChannel) override;

    // The text of a short-text slot: a length byte and up to ASlotSize - 1 characters. A length
    // byte larger than the slot holds is cut at the slot's end.
    static std::string getStr(const unsigned char* ASlot, unsigned ASlotSize);

    // Samples per second of a sampling interval in milliseconds, to the nearest whole number;
    // 0 when the interval gives no usable rate.
    static std::uint32_t RateOfInterval(double AMilliseconds);

    static void Fill(Tavo::OrvPluginInfo& AInfo);

private:
    std::string TempFileName;
    double Polarity[Tavo::MaxSignalChannels] = {};
};

} // namespace Orvanda
