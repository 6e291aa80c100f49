/*
 * Builds byte images of waveform files for the reader tests by putting fields at fixed offsets in
 * a Bytes buffer and appending samples after the headers. EmagFile::Save writes a file header,
 * then each station record followed by its component records, then all samples in the same channel
 * order that ChannelValues counts. AramisFile::Build, Mbi32File, MinFile and MbjFile return the
 * image instead of saving it. They store int16 samples interleaved: one value per channel for each
 * sample index in turn.
 */
#include "plugins/readers/tests/FixtureWriters.h"

#include <algorithm>

namespace Tavo::ReaderTesting {

namespace {

// Writes a one-byte length and then the text, so "EMAGSIGNALv1.0" at offset 4 puts 14 at byte 4
// and the characters at bytes 5 to 18.
void PutShortText(Bytes& AOut, std::size_t AOffset, const std::string& AText) {
    AOut.Put<std::uint8_t>(AOffset, static_cast<std::uint8_t>(AText.size()));
    AOut.PutText(AOffset + 1, AText);
}

} // namespace

// c counts components across all stations in order, so with two three-component stations, channel
// 4 is the second station's second component. An index past the last component returns an empty
// vector.
std::vector<double> EmagFile::ChannelValues(unsigned AChannel) const {
    unsigned c = 0;
    for (const auto& s : Stations)
        for (std::size_t k = 0; k < s.Components.size(); ++k, ++c)
            if (c == AChannel) {
                // Supplied rows take priority. Otherwise Length values are generated: channel 1
                // sample 2 gives 1000 + 1 - 3 = 998, and a negative Length yields no values.
                if (k < s.Samples.size()) return s.Samples[k];
                std::vector<double> v(static_cast<std::size_t>(std::max(0, s.Length)));
                for (std::size_t i = 0; i < v.size(); ++i) v[i] = c * 1000.0 + static_cast<double>(i) * 0.5 - 3.0;
                return v;
            }
    return {};
}

void EmagFile::Save(const std::string& AFile) const {
    Bytes out(86);
    PutShortText(out, 4, Type);
    out.Put(42, DateTime).Put(50, X).Put(58, Y).Put(66, Z);
    // Any override other than -2 is written as given, so the stored count can disagree with the
    // station records that follow.
    out.Put<std::int32_t>(74, StationCountOverride == -2 ? static_cast<std::int32_t>(Stations.size())
                                                         : static_cast<std::int32_t>(StationCountOverride));
    for (const auto& s : Stations) {
        Bytes st(191);
        PutShortText(st, 8, s.Name);
        st.Put(19, s.X).Put(27, s.Y).Put(35, s.Z);
        st.Put<std::int32_t>(43, static_cast<std::int32_t>(s.Components.size()));
        st.Put<std::int32_t>(47, s.SensorType).Put<std::int32_t>(51, s.Length).Put(55, s.Interval);
        out.Append(st);
        for (const auto& k : s.Components) {
            Bytes se(131);
            PutShortText(se, 4, k.Name);
            se.Put<std::int32_t>(7, k.Polarization);
            // At most 10 picks are written, with codes from byte 11 and times from byte 51. The
            // tenth time ends exactly at byte 131.
            for (std::size_t p = 0; p < k.Picks.size() && p < 10; ++p) {
                se.Put<std::int32_t>(11 + 4 * p, k.Picks[p].first);
                se.Put(51 + 8 * p, k.Picks[p].second);
            }
            out.Append(se);
        }
    }
    // Samples follow all header records, channel by channel, using the same counter as
    // ChannelValues. Stations with a Length of 100000 or more get no samples, so their header
    // claims data the file does not hold.
    unsigned c = 0;
    for (const auto& s : Stations)
        for (std::size_t k = 0; k < s.Components.size(); ++k, ++c)
            if (s.Length < 100000)
                for (double v : ChannelValues(c)) out.Append(v);
    // std::min keeps the subtraction from wrapping, so a TruncateBy larger than the image leaves
    // an empty file.
    out.Data().resize(out.Size() - std::min(TruncateBy, out.Size()));
    out.Save(AFile);
}

Bytes AramisFile::Build() const {
    Bytes out(21);
    out.Put<std::int8_t>(3, static_cast<std::int8_t>(Channels));
    out.Put<std::int16_t>(4, static_cast<std::int16_t>(Interval));
    // The first row of Values sets the per-channel sample count, so every row must hold at least
    // that many values.
    const int n = Values.empty() ? SamplesPerChannel : static_cast<int>(Values[0].size());
    out.Put<std::int16_t>(6, static_cast<std::int16_t>(n));
    out.Put<std::int16_t>(12, static_cast<std::int16_t>(MinutesOfDay));
    out.Put<std::int8_t>(14, static_cast<std::int8_t>(Second));
    out.Put<std::int16_t>(15, static_cast<std::int16_t>(Millisecond));
    out.Put<std::int16_t>(17, static_cast<std::int16_t>(Year));
    out.Put<std::int8_t>(19, static_cast<std::int8_t>(Month));
    out.Put<std::int8_t>(20, static_cast<std::int8_t>(Day));
    for (int s = 0; s < n; ++s)
        for (int c = 0; c < Channels; ++c)
            out.Append<std::int16_t>(static_cast<std::int16_t>(Values.empty() ? c * 100 + s : Values[c][s]));
    return out;
}

Bytes Mbi32File(const std::string& AIdentifier, const std::vector<std::vector<int>>& AValues, int AHeaderSize) {
    // The header size is also written at offset 30, which tells a reader where the samples start.
    // AValues[0] sets the sample count.
    Bytes out(static_cast<std::size_t>(AHeaderSize));
    out.PutText(0, AIdentifier);
    out.Put<std::uint16_t>(30, static_cast<std::uint16_t>(AHeaderSize));
    // The MBI tests expect year 2019 and hour 14 to be read from these fixed time fields.
    out.Put<std::uint8_t>(40, 14).Put<std::uint8_t>(41, 5).Put<std::uint8_t>(42, 42);
    out.Put<std::uint16_t>(44, 2019).Put<std::uint8_t>(46, 23).Put<std::uint8_t>(47, 7);
    out.Put<std::int16_t>(62, static_cast<std::int16_t>(AValues.size()));
    // 2048 goes at offset 1024, the same offset at which the narrow layout of MinFile stores
    // AAdcScale.
    out.Put<std::int16_t>(1024, 2048);
    for (std::size_t s = 0; s < AValues[0].size(); ++s)
        for (const auto& channel : AValues) out.Append<std::int16_t>(static_cast<std::int16_t>(channel[s]));
    return out;
}

Bytes MinFile(const std::string& AIdentifier, const std::vector<MinChannel>& AChannels,
              const std::vector<std::vector<int>>& ARecordedValues, double ARate, bool AWide, bool AWithFlags,
              int AAdcScale) {
    const std::size_t n = AChannels.size();
    // In the narrow layout, records start at 4096, followed by one int16 flag per channel and then
    // the samples. For example, 4 channels give records at 4096 to 4455, flags at 4456 and data at
    // 4464. In the wide layout, 64 records of 90 bytes from offset 1216 end exactly at 6976. With
    // AWithFlags set, 64 int16 flags follow and end at 7104.
    const std::size_t records = AWide ? 1216 : 4096;
    const std::size_t flags = AWide ? 6976 : 4096 + 90 * n;
    const std::size_t data = AWide ? (AWithFlags ? 7104 : 6976) : 4096 + 92 * n;
    Bytes out(data);
    out.PutText(0, AIdentifier);
    // The wide header stores the time fields in another order than the narrow one, and puts rate,
    // channel count and scale one byte further on.
    if (AWide) {
        out.Put<std::uint16_t>(40, 125).Put<std::uint8_t>(42, 42).Put<std::uint8_t>(43, 5).Put<std::uint8_t>(44, 14);
        out.Put<std::uint8_t>(45, 23).Put<std::uint8_t>(46, 7).Put<std::uint16_t>(47, 2019);
        out.Put(53, ARate).Put<std::int16_t>(63, static_cast<std::int16_t>(n)).Put<std::int16_t>(1025, static_cast<std::int16_t>(AAdcScale));
    } else {
        out.Put<std::uint8_t>(40, 14).Put<std::uint8_t>(41, 5).Put<std::uint8_t>(42, 42);
        out.Put<std::uint16_t>(44, 2019).Put<std::uint8_t>(46, 23).Put<std::uint8_t>(47, 7);
        out.Put(52, ARate).Put<std::int16_t>(62, static_cast<std::int16_t>(n)).Put<std::int16_t>(1024, static_cast<std::int16_t>(AAdcScale));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const MinChannel& c = AChannels[i];
        const std::size_t r = records + 90 * i;
        out.Put<std::uint8_t>(r, static_cast<std::uint8_t>(c.Number));
        // Pads the component with one leading space and trailing spaces, then keeps three
        // characters, so "Z" becomes " Z ".
        out.PutText(r + 1, (" " + c.Component + "  ").substr(0, 3));
        out.Put<std::uint8_t>(r + 8, c.Active ? 1 : 0);
        out.Put(r + 9, c.X).Put(r + 13, c.Y).Put(r + 17, c.Z);
        out.Put(r + 21, c.Calibration1).Put(r + 25, c.Calibration2).Put(r + 29, c.Calibration3);
        out.Put<std::uint8_t>(r + 59, c.Acceleration ? 1 : 0);
        // Without AWithFlags, the narrow layout still reserves the flag bytes before the data, and
        // they stay zero.
        if (AWithFlags) out.Put<std::int16_t>(flags + 2 * i, c.Recorded ? 1 : 0);
    }
    // ARecordedValues holds one row per recorded channel. The rows are interleaved sample by
    // sample and must each be as long as the first.
    for (std::size_t s = 0; s < ARecordedValues[0].size(); ++s)
        for (const auto& channel : ARecordedValues) out.Append<std::int16_t>(static_cast<std::int16_t>(channel[s]));
    return out;
}

Bytes MbjFile::Build() const {
    // The buffer is at least 8192 bytes so the fixed tables and event coordinates always fit.
    // HeaderSize is still written at offset 34 as given, and samples start at whichever of the two
    // is larger.
    Bytes out(static_cast<std::size_t>(std::max(HeaderSize, 8192)));
    out.PutText(0, Identifier);
    out.Put<std::uint16_t>(34, static_cast<std::uint16_t>(HeaderSize));
    out.Put<std::uint8_t>(40, static_cast<std::uint8_t>(Hour)).Put<std::uint8_t>(41, static_cast<std::uint8_t>(Minute));
    out.Put<std::uint8_t>(42, static_cast<std::uint8_t>(Second)).Put<std::uint16_t>(43, static_cast<std::uint16_t>(Millisecond));
    out.Put<std::uint16_t>(45, static_cast<std::uint16_t>(Year)).Put<std::uint8_t>(47, static_cast<std::uint8_t>(Day));
    out.Put<std::uint8_t>(48, static_cast<std::uint8_t>(Month)).Put(49, Rate);
    out.Put<std::uint8_t>(57, static_cast<std::uint8_t>(Channels.size()));
    out.Put<std::uint16_t>(58, static_cast<std::uint16_t>(AdcScale));
    // Per-channel fields sit in tables with 64 slots, for example X at 316 + 8i and names at 6076
    // + 8i. Only the first 64 channels are written, while the count at offset 57 holds the full
    // Channels.size().
    for (std::size_t i = 0; i < Channels.size() && i < 64; ++i) {
        const MbjChannel& c = Channels[i];
        out.Put<std::int32_t>(60 + 4 * i, c.Pick);
        out.Put(316 + 8 * i, c.X).Put(828 + 8 * i, c.Y).Put(1340 + 8 * i, c.Z);
        out.Put<std::uint8_t>(1852 + i, c.SensorType).Put<char>(1916 + i, c.Letter);
        out.Put(1980 + 8 * i, c.Calibration1).Put(2492 + 8 * i, c.Calibration2).Put(3004 + 8 * i, c.Calibration3);
        out.PutText(6076 + 8 * i, c.Name.substr(0, 8));
    }
    out.Put(8124, EventX).Put(8132, EventY).Put(8140, EventZ);
    // With Values empty, no samples are appended and the image ends after the header.
    for (std::size_t s = 0; !Values.empty() && s < Values[0].size(); ++s)
        for (const auto& channel : Values) out.Append<std::int16_t>(static_cast<std::int16_t>(channel[s]));
    return out;
}

} // namespace Tavo::ReaderTesting
