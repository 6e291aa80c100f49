/*
 * Turns one ARAMIS recorder file into a signal file written beside it. BuildSignalFile reads and
 * checks the recording with ReadAramisFile, refuses a start date or time that does not exist, and
 * refuses more channels than the network has stations. It then copies the header fields, adds one
 * channel description per channel, and splits the interleaved samples into one data block per
 * channel, in the same order. ConvertAramisFile runs building and saving in separate try blocks
 * and turns every failure, returned or thrown, into a message; it saves only when building
 * returned no message, and an empty result means the target was written.
 */
#include "plugins/aramis/AramisConversion.h"

#include "main/core/OrvException.h"
#include "main/core/binary/LittleEndian.h"
#include "main/core/platform/Numbers.h"
#include "main/core/signalfile/TavoSignalFile.h"
#include "plugins/aramis/AramisRecorder.h"

#include <exception>
#include <vector>

namespace Orvanda {

namespace {

// Ending of most failure messages; it tells the user that the file will not be processed.
const std::string NotProcessed = ". Plik nie zostanie przetworzony.";

// Reads the recorder file and fills the signal file; a message when it cannot.
std::string BuildSignalFile(const std::string& ASource, const std::string& ATarget, const std::string& AX,
                            const std::string& AY, const std::string& AZ, const NetDataStruct& ANetwork,
                            TavoSignalFile& AOut) {
    AramisHeader header;
    std::vector<std::int16_t> samples;
    AramisReadProblem problem;
    // The only read of the samples; ReadAramisFile fills header and samples only on Ok, so every
    // other case returns before either is used.
    switch (ReadAramisFile(ASource, header, &samples, problem)) {
    case AramisReadResult::Ok: break;
    case AramisReadResult::CannotOpen:
        return "Wystąpił problem z otwarciem do odczytu pliku " + ASource + ". (errno:" +
               std::to_string(problem.Errno) + ")" + NotProcessed;
    case AramisReadResult::HeaderProblem:
        return "Problem odczytu nagłówka pliku " + ASource + problem.Detail() + NotProcessed;
    case AramisReadResult::SignalProblem:
        return "Problem odczytu pliku sygnału " + ASource + problem.Detail() + NotProcessed;
    }
    // The start is only checked here. A date such as month 13 or 30 February fails, and the
    // message then shows the raw fields through AramisStartFields.
    double start = 0;
    // The file may have changed since it was checked; its start must still exist.
    if (!AramisStartTime(header, start))
        return "Problem odczytu nagłówka pliku " + ASource + " (nieprawidłowa data nagrania: " +
               AramisStartFields(header) + ")" + NotProcessed;
    header.X = Tavo::StrToFloatAnySeparator(AX);
    header.Y = Tavo::StrToFloatAnySeparator(AY);
    header.Z = Tavo::StrToFloatAnySeparator(AZ);
    const int channels = header.Channels;
    // Channels is positive after a successful read, so the cast cannot wrap. For example, an
    // 8-channel file with a 6-station network is refused.
    if (static_cast<std::size_t>(channels) > ANetwork.StationList.size())
        return "Liczba kanałów pliku " + ASource +
               " przekracza liczbę stanowisk w konfiguracji sieci. Plik nie zostanie przetworzony.";

    QSFHeader& head = AOut.GetHeader();
    head.Filename = ATarget;
    head.Channels = channels;
    head.X = header.X;
    head.Y = header.Y;
    head.Z = header.Z;
    // Day, month and the time fields passed the start check above, so they are small non-negative
    // values that fit the unsigned fields.
    head.Day = static_cast<std::uint16_t>(header.Day);
    head.Month = static_cast<std::uint16_t>(header.Month);
    head.Year = header.Year;
    head.Hour = static_cast<std::uint16_t>(header.Hour);
    head.Minute = static_cast<std::uint16_t>(header.Minute);
    head.Second = static_cast<std::uint16_t>(header.Second);
    head.MiliSecond = header.Millisecond;

    const int count = header.Samples;
    for (int i = 0; i < channels; ++i) {
        const StationStruct& station = ANetwork.StationList[static_cast<std::size_t>(i)];
        QSFChannelInfo channel;
        // Names follow the channel's position, not the station's name: number i + 1 formatted with
        // the pattern "00", followed by "ZZ".
        channel.Name = Tavo::FormatFloat("00", i + 1) + "ZZ";
        channel.Number = i + 1;
        channel.Component = "ZZ";
        channel.X = station.X;
        channel.Y = station.Y;
        channel.Z = station.Z;
        // Station i is taken by its position in the list; its Number field plays no part.
        channel.Magnification = station.Calibration;
        channel.Length = count;
        channel.DataType = "int16";
        channel.Active = 1;
        // Integer rate. For example, an interval of 4000 µs gives 250 and 3000 µs gives 333.
        channel.SampleRate = header.SampleRate();
        AOut.AddChannel(channel);
    }
    // One buffer of 2 x N bytes, overwritten for each channel before it is added.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(count) * 2);
    for (int k = 0; k < channels; ++k) {
        for (int j = 0; j < count; ++j)
            Tavo::LittleEndian::PutI16(block.data() + 2 * static_cast<std::size_t>(j),
                                       samples[static_cast<std::size_t>(j) * channels + k]);
        // Blocks are added in channel order, matching the order of the AddChannel calls above.
        AOut.AddDataBlock(block.data(), block.size());
    }
    return {};
}

} // namespace

// The full source name is kept, so "rec.dat" becomes "rec.dat.qsf".
std::string AramisTargetName(const std::string& ASource) { return ASource + ".qsf"; }

std::string ConvertAramisFile(const std::string& ASource, const std::string& AX, const std::string& AY,
                              const std::string& AZ, const NetDataStruct& ANetwork) {
    const std::string target = AramisTargetName(ASource);
    TavoSignalFile file;
    try {
        const std::string problem = BuildSignalFile(ASource, target, AX, AY, AZ, ANetwork, file);
        if (!problem.empty()) return problem;
    } catch (const OrvException& e) {
        return e.Message();
    } catch (...) {
        return "Wystąpił niezydentifikowany błąd przy przetwarzaniu pliku " + ASource + " i nie zostanie on przetworzony.";
    }
    // Prefix for both kinds of save failure; the library's error text is appended to it.
    const std::string written = "Wystąpił błąd w przetwarzaniu docelowego pliku " + target +
                                " Moduł qsflib zwrócił następujący błąd: ";
    try {
        std::string error;
        // Save can fail either by returning false with error text or by throwing; both are
        // reported with the same prefix.
        if (!file.Save(target, error)) return written + error;
    } catch (const OrvException& e) {
        return written + e.Message();
    } catch (...) {
        return "Wystąpił niezydentifikowany błąd przy przetwarzaniu pliku " + ASource + " i nie zostanie on przetworzony.";
    }
    return {};
}

} // namespace Orvanda
