#include "plugins/aramis/AramisRecorder.h"

#include "main/core/binary/BinaryFileReader.h"
#include "main/core/binary/LittleEndian.h"
#include "main/core/platform/DateTime.h"

namespace Orvanda {

namespace LE = Tavo::LittleEndian;

std::int32_t AramisHeader::SampleRate() const {
    return SamplingInterval > 0 ? 1000000 / SamplingInterval : 0;
}

AramisHeader DecodeAramisHeader(const std::uint8_t* ABytes) {
    AramisHeader header;
    header.Channels = static_cast<std::int8_t>(ABytes[3]);
    header.SamplingInterval = LE::GetI16(ABytes + 4);
    header.Samples = LE::GetI16(ABytes + 6);
    header.StartMinutes = LE::GetI16(ABytes + 12);
    header.Second = static_cast<std::int8_t>(ABytes[14]);
    header.Millisecond = LE::GetU16(ABytes + 15);
    header.Year = LE::GetU16(ABytes + 17);
    header.Month = static_cast<std::int8_t>(ABytes[19]);
    header.Day = static_cast<std::int8_t>(ABytes[20]);
    header.Hour = static_cast<std::int16_t>(header.StartMinutes / 60);
    header.Minute = static_cast<std::int16_t>(header.StartMinutes - 60 * header.Hour);
    return header;
}

AramisReadResult ReadAramisFile(const std::string& APath, AramisHeader& AHeader, std::vector<std::int16_t>* ASamples,
                                int& AErrno) {
    AErrno = 0;
    Tavo::BinaryFileReader file;
    AErrno = file.Open(APath);
    if (AErrno != 0) return AramisReadResult::CannotOpen;
    std::uint8_t bytes[AramisHeaderSize];
    if (!file.Read(bytes, sizeof bytes)) {
        AErrno = file.LastError();
        return AramisReadResult::HeaderProblem;
    }
    const AramisHeader header = DecodeAramisHeader(bytes);
    if (header.SamplingInterval <= 0) return AramisReadResult::HeaderProblem;
    // Counts at or below zero announce no data: the block read would deliver nothing.
    if (header.Channels <= 0 || header.Samples <= 0) return AramisReadResult::SignalProblem;
    const std::size_t count = static_cast<std::size_t>(header.Channels) * static_cast<std::size_t>(header.Samples);
    if (file.Remaining() < count * 2) return AramisReadResult::SignalProblem;
    if (ASamples) {
        std::vector<std::uint8_t> block(count * 2);
        if (!file.Read(block.data(), block.size())) {
            AErrno = file.LastError();
            return AramisReadResult::SignalProblem;
        }
        ASamples->resize(count);
        for (std::size_t i = 0; i < count; ++i) (*ASamples)[i] = LE::GetI16(block.data() + 2 * i);
    }
    AHeader = header;
    return AramisReadResult::Ok;
}

std::string ReadAramisHeader(const std::string& APath, AramisHeader& AHeader) {
    int error = 0;
    switch (ReadAramisFile(APath, AHeader, nullptr, error)) {
    case AramisReadResult::Ok: return StatusValid;
    case AramisReadResult::CannotOpen: return StatusCannotOpen;
    case AramisReadResult::HeaderProblem: return StatusHeaderProblem + std::to_string(error) + ")";
    case AramisReadResult::SignalProblem: break;
    }
    return StatusSignalProblem + std::to_string(error) + ")";
}

bool AramisStartTime(const AramisHeader& AHeader, double& AValue) {
    Tavo::TDateTime date = 0, time = 0;
    if (!Tavo::TryEncodeDate(AHeader.Year, AHeader.Month, AHeader.Day, date)) return false;
    if (!Tavo::TryEncodeTime(AHeader.Hour, AHeader.Minute, AHeader.Second, AHeader.Millisecond, time)) return false;
    // Before 1899-12-30 the whole part counts back and the fraction still adds the time of day.
    AValue = date < 0 ? date - time : date + time;
    return true;
}

} // namespace Orvanda
