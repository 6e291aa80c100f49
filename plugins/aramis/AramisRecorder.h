#pragma once
// ARAMIS recorder files as the conversion plug-in reads them: a fixed 21-byte header followed by
// the channel-interleaved signed 16-bit samples of all channels (sample j of channel k is element
// j x Channels + k). All numbers little-endian; nothing after the sample block is read.
//
// A file is readable when its header is complete, announces at least one channel, one sample per
// channel and a positive sampling interval, and the whole sample block follows. Failures are
// answered, never thrown: a system error by its number, a file that is no recording by what is
// wrong with it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvanda {

// Bytes of the header.
constexpr std::size_t AramisHeaderSize = 21;

// One header with its derived start hour and minute, and the event location the conversion
// takes from the file list.
struct AramisHeader {
    std::int8_t Channels = 0;           // C
    std::int16_t SamplingInterval = 0;  // microseconds between two samples of one channel
    std::int16_t Samples = 0;           // N, samples per channel
    std::int16_t StartMinutes = 0;      // minutes since midnight
    std::int8_t Second = 0;
    std::uint16_t Millisecond = 0;
    std::uint16_t Year = 0;
    std::int8_t Month = 0;
    std::int8_t Day = 0;
    std::int16_t Hour = 0;              // StartMinutes / 60, truncated toward zero
    std::int16_t Minute = 0;            // StartMinutes - 60 x Hour
    double X = 0, Y = 0, Z = 0;

    // The integer part of 10^6 / SamplingInterval (a positive interval).
    std::int32_t SampleRate() const;
};

// Decodes the 21 header bytes and derives Hour and Minute.
AramisHeader DecodeAramisHeader(const std::uint8_t* ABytes);

// The outcome of reading a recorder file.
enum class AramisReadResult {
    Ok,
    CannotOpen,     // the file does not open for reading
    HeaderProblem,  // shorter than the header, or a sampling interval of zero or below
    SignalProblem,  // no channels, no samples, or a sample block shorter than 2 x C x N bytes
};

// Why a file was not read: the system's error number of a failed open or read, or, for a file
// that reads but holds no recording, what is wrong with its contents (Polish, as the window's texts).
struct AramisReadProblem {
    int Errno = 0;
    std::string Contents;

    // The part that follows the status or message head: " (errno:N)" for a system error, else
    // " (" + Contents + ")".
    std::string Detail() const;
};

// Reads the header and checks the sample block; with ASamples also reads the block into it.
// AHeader and ASamples are written only on Ok; AProblem says why when not.
AramisReadResult ReadAramisFile(const std::string& APath, AramisHeader& AHeader, std::vector<std::int16_t>* ASamples,
                                AramisReadProblem& AProblem);

// The status text of the file list: "Prawidłowy" when readable (then AHeader is filled), else
// "Nie można otworzyć pliku do odczytu", or "Problem odczytu nagłówka" / "Problem odczytu sygnału"
// followed by the problem's detail.
std::string ReadAramisHeader(const std::string& APath, AramisHeader& AHeader);

// The recording start as a date-time number; false for a date or time that does not exist.
bool AramisStartTime(const AramisHeader& AHeader, double& AValue);
// The recording start as the header gives it, "yyyy-mm-dd hh:nn:ss.zzz", also when it does not exist.
std::string AramisStartFields(const AramisHeader& AHeader);

// Status texts of the file list.
inline constexpr const char* StatusValid = "Prawidłowy";
inline constexpr const char* StatusCannotOpen = "Nie można otworzyć pliku do odczytu";
inline constexpr const char* StatusHeaderProblem = "Problem odczytu nagłówka";
inline constexpr const char* StatusSignalProblem = "Problem odczytu sygnału";
inline constexpr const char* StatusBadPath = "Nieprawidłowa ścieżka";
inline constexpr const char* StatusBadDate = "Nieprawidłowa data nagrania";

} // namespace Orvanda
