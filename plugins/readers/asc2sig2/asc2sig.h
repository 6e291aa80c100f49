#pragma once
// Reader of text seismograms: SOS ASCII (.asc), ARAMIS ASCII (.s) and ARAMIS ME ASCII (.me).
// A header line names the channels (numbers, or station names for .me); every further line holds
// one value per channel, after a leading column for .s and .me. The file is parsed as a stream
// straight into the container's table: it is never held in memory as a whole.
#include "plugins/readers/common/ReaderPlugin.h"

#include <string>
#include <vector>

namespace Orvanda {

class asc2sig : public Tavo::signalprocessing {
public:
    asc2sig(const std::string& AFileName, const std::string& ATempFileName, Tavo::LogList* ALog,
            const std::string& ACommandLine);

    // 1.0 for .asc, 0.001 for .me; .s files have no factor.
    double GetRecounter(unsigned AChannel) override;

    // Every "." and "," becomes the decimal separator, every ";" and tab a blank.
    static void CheckWildChars(std::string& AText);
    // The fields of a line: trimmed, normalised and split at runs of blanks. Numbers are read with
    // the decimal separator; a field that is no number throws OrvEConversionError
    // "ERROR: Cannot convert line: " + the normalised line (also logged when AContainer is given).
    static std::vector<double> GetNumLine(const std::string& ALine, Tavo::signalprocessing* AContainer = nullptr);
    static std::vector<std::string> GetStrLine(const std::string& ALine);
    // The trimmed substring at the 1-based position as a decimal integer; throws
    // OrvEConversionError "ERROR: Cannot extract date or time from file name." (logged).
    int GetValue(const std::string& AText, int APosition, int ALength);

    static void Fill(Tavo::OrvPluginInfo& AInfo);

    std::string Extension;
    std::string TempFileName;

private:
    void ReadStart(const std::string& AName);
    void SetUpChannels(const std::vector<double>& ANumbers, const std::vector<std::string>& ANames,
                       const std::string& ANetworkFile, std::uint32_t ASamples);
    void FillTable(class TextLineReader& ALines, std::size_t AFields, int ALeading, std::uint32_t ASamples);

    std::vector<unsigned> ChannelList;   // channel of each header column
};

} // namespace Orvanda
