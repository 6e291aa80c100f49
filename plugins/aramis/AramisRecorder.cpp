/*
 * Decodes the recorder's fixed header and checks a recording step by step. ReadAramisFile opens
 * the file, reads the 21 header bytes, and checks the sampling interval, the channel count and the
 * sample count in that order. It then checks that enough bytes follow and optionally reads and
 * decodes the sample block, reporting the first failure through AramisReadProblem.
 * ReadAramisHeader maps these outcomes to the file list's status texts. AramisStartTime and
 * AramisStartFields give the start as a date-time number or as printed raw fields.
 */
#include "plugins/aramis/AramisRecorder.h"

#include "main/core/binary/BinaryFileReader.h"
#include "main/core/binary/LittleEndian.h"
#include "main/core/platform/DateTime.h"

#include <cstdio>

namespace Orvanda {

namespace LE = Tavo::LittleEndian;

std::int32_t AramisHeader::SampleRate() const {
    // Integer division truncates: an interval of 3000 µs gives 333. A zero or negative interval
    // gives 0 instead of dividing.
    return SamplingInterval > 0 ? 1000000 / SamplingInterval : 0;
}

AramisHeader DecodeAramisHeader(const std::uint8_t* ABytes) {
    AramisHeader header;
    // Fixed offsets: byte 3 holds the channels, 4 the interval, 6 the samples, 12 the minutes, 14
    // the second, 15 the milliseconds, 17 the year, 19 the month and 20 the day; the other bytes
    // are not decoded. A channel byte of 128 or more reads as negative and is rejected later.
    header.Channels = static_cast<std::int8_t>(ABytes[3]);
    header.SamplingInterval = LE::GetI16(ABytes + 4);
    header.Samples = LE::GetI16(ABytes + 6);
    header.StartMinutes = LE::GetI16(ABytes + 12);
    header.Second = static_cast<std::int8_t>(ABytes[14]);
    header.Millisecond = LE::GetU16(ABytes + 15);
    header.Year = LE::GetU16(ABytes + 17);
    header.Month = static_cast<std::int8_t>(ABytes[19]);
    header.Day = static_cast<std::int8_t>(ABytes[20]);
    // For example, StartMinutes 754 gives Hour 12 and Minute 34. Truncation toward zero makes -61
    // give Hour -1 and Minute -1.
    header.Hour = static_cast<std::int16_t>(header.StartMinutes / 60);
    header.Minute = static_cast<std::int16_t>(header.StartMinutes - 60 * header.Hour);
    return header;
}

std::string AramisReadProblem::Detail() const {
    // A system error number takes precedence, so Contents is not shown when Errno is set. For
    // example, Errno 2 gives " (errno:2)".
    return Errno != 0 ? " (errno:" + std::to_string(Errno) + ")" : " (" + Contents + ")";
}

AramisReadResult ReadAramisFile(const std::string& APath, AramisHeader& AHeader, std::vector<std::int16_t>* ASamples,
                                AramisReadProblem& AProblem) {
    // Cleared first, so no detail from an earlier call is left behind.
    AProblem = {};
    Tavo::BinaryFileReader file;
    AProblem.Errno = file.Open(APath);
    if (AProblem.Errno != 0) return AramisReadResult::CannotOpen;
    std::uint8_t bytes[AramisHeaderSize];
    // A file shorter than the header is a header problem. Errno may stay 0 here, and Detail then
    // shows the size in Contents.
    if (!file.Read(bytes, sizeof bytes)) {
        AProblem.Errno = file.LastError();
        AProblem.Contents = file.Size() == 0 ? "plik jest pusty"
                                             : "plik jest krótszy niż nagłówek: ma " + std::to_string(file.Size()) +
                                                   " z " + std::to_string(AramisHeaderSize) + " bajtów";
        return AramisReadResult::HeaderProblem;
    }
    const AramisHeader header = DecodeAramisHeader(bytes);
    // The interval is checked before the counts, so a bad interval is reported as a header problem
    // even when the counts are also bad.
    if (header.SamplingInterval <= 0) {
        AProblem.Contents = "nieprawidłowy odstęp próbkowania: " + std::to_string(header.SamplingInterval) + " µs";
        return AramisReadResult::HeaderProblem;
    }
    // Counts at or below zero announce no data: the block read would deliver nothing.
    if (header.Channels <= 0) {
        AProblem.Contents = "nieprawidłowa liczba kanałów: " + std::to_string(header.Channels);
        return AramisReadResult::SignalProblem;
    }
    if (header.Samples <= 0) {
        AProblem.Contents = "nieprawidłowa liczba próbek kanału: " + std::to_string(header.Samples);
        return AramisReadResult::SignalProblem;
    }
    // Computed in size_t, so at most 127 x 32767 with no overflow.
    const std::size_t count = static_cast<std::size_t>(header.Channels) * static_cast<std::size_t>(header.Samples);
    // Only a shortfall is refused; bytes after the block are allowed. For example, 3 channels of
    // 1000 samples need 6000 remaining bytes.
    if (file.Remaining() < count * 2) {
        AProblem.Contents = "plik kończy się przed końcem próbek: jest " + std::to_string(file.Remaining()) + " z " +
                            std::to_string(count * 2) + " bajtów";
        return AramisReadResult::SignalProblem;
    }
    // A null ASamples makes this a check only, as ReadAramisHeader uses it; the block length is
    // still checked above.
    if (ASamples) {
        std::vector<std::uint8_t> block(count * 2);
        // The file can still shrink between the Remaining check and this read.
        if (!file.Read(block.data(), block.size())) {
            AProblem.Errno = file.LastError();
            AProblem.Contents = "plik skrócił się w trakcie odczytu";
            return AramisReadResult::SignalProblem;
        }
        ASamples->resize(count);
        for (std::size_t i = 0; i < count; ++i) (*ASamples)[i] = LE::GetI16(block.data() + 2 * i);
    }
    // Assigned last, so on any failure the caller's header keeps its previous contents.
    AHeader = header;
    return AramisReadResult::Ok;
}

std::string ReadAramisHeader(const std::string& APath, AramisHeader& AHeader) {
    AramisReadProblem problem;
    switch (ReadAramisFile(APath, AHeader, nullptr, problem)) {
    case AramisReadResult::Ok: return StatusValid;
    case AramisReadResult::CannotOpen: return StatusCannotOpen;
    case AramisReadResult::HeaderProblem: return StatusHeaderProblem + problem.Detail();
    // SignalProblem leaves the switch and reaches the final return, so every outcome gets a
    // status.
    case AramisReadResult::SignalProblem: break;
    }
    return StatusSignalProblem + problem.Detail();
}

bool AramisStartTime(const AramisHeader& AHeader, double& AValue) {
    // TryEncodeDate rejects fields that name no day, for example month 13 or 30 February.
    Tavo::TDateTime date = 0, time = 0;
    if (!Tavo::TryEncodeDate(AHeader.Year, AHeader.Month, AHeader.Day, date)) return false;
    if (!Tavo::TryEncodeTime(AHeader.Hour, AHeader.Minute, AHeader.Second, AHeader.Millisecond, time)) return false;
    // Before 1899-12-30 the whole part counts back and the fraction still adds the time of day.
    AValue = date < 0 ? date - time : date + time;
    return true;
}

std::string AramisStartFields(const AramisHeader& AHeader) {
    char text[80];
    // The 8-bit fields are promoted to int, and negative values print with their sign; the buffer
    // holds the widest result.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", AHeader.Year, AHeader.Month, AHeader.Day,
                  AHeader.Hour, AHeader.Minute, AHeader.Second, AHeader.Millisecond);
    return text;
}

} // namespace Orvanda
