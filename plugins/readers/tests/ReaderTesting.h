#pragma once
// Support for the reader plug-ins' tests: loading a file through a built plug-in module, byte
// writers for the binary fixtures, and the seeded mutation pass.
#include "tools/sigdump/SigDump.h"

#include "main/core/testing/ExceptionText.h"
#include "main/core/testing/TestFiles.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Tavo::ReaderTesting {

// Full path of a built reader plug-in module ("emag2sig2").
std::string PluginPath(const std::string& AName);

// Reads AFile through the plug-in with its sample file in ATempFolder.
SigDump::LoadResult Read(const std::string& APlugin, const std::string& AFile, const std::string& ATempFolder,
                         const std::string& AOptions = {});

// The message of the Orvanda exception an action throws, or "(nothing thrown)".
using Testing::MessageOf;

// A channel's samples.
std::vector<double> Samples(signalprocessing& AContainer, unsigned AChannel);

// The recording's start as year, month, day, hour, minute, second, millisecond.
std::vector<int> StartParts(const signalprocessing& AContainer);

// Little-endian bytes at fixed offsets or appended, for building binary fixtures.
class Bytes {
public:
    explicit Bytes(std::size_t ASize = 0) : FData(ASize, 0) {}
    template <typename T>
    Bytes& Put(std::size_t AOffset, T AValue) {
        if (FData.size() < AOffset + sizeof(T)) FData.resize(AOffset + sizeof(T), 0);
        std::memcpy(FData.data() + AOffset, &AValue, sizeof(T));
        return *this;
    }
    Bytes& PutText(std::size_t AOffset, const std::string& AText) {
        if (FData.size() < AOffset + AText.size()) FData.resize(AOffset + AText.size(), 0);
        std::memcpy(FData.data() + AOffset, AText.data(), AText.size());
        return *this;
    }
    template <typename T>
    Bytes& Append(T AValue) { return Put(FData.size(), AValue); }
    Bytes& Append(const Bytes& AOther) {
        FData.insert(FData.end(), AOther.FData.begin(), AOther.FData.end());
        return *this;
    }
    std::size_t Size() const { return FData.size(); }
    std::vector<std::uint8_t>& Data() { return FData; }
    const std::vector<std::uint8_t>& Data() const { return FData; }
    void Save(const std::string& AFile) const { Testing::WriteBytes(AFile, FData); }

private:
    std::vector<std::uint8_t> FData;
};

// A seeded integer recording shared by the cross-format test: channels x samples in int16 range.
struct Recording {
    int Channels = 3;
    int SamplesPerChannel = 40;
    unsigned Rate = 500;
    int Year = 2019, Month = 7, Day = 23, Hour = 14, Minute = 5, Second = 42, Millisecond = 125;
    std::vector<std::vector<int>> Values;   // [channel][sample]
};
Recording SeededRecording(unsigned ASeed);

// Runs the mutation pass over AOriginal: truncations, flipped bytes and huge values at the
// offsets of AFields (count fields), each written to AFile and read with the plug-in. Every case
// must end in a container or an Orvanda exception, with the temporary folder empty afterwards.
void MutationPass(const std::string& APlugin, const std::vector<std::uint8_t>& AOriginal, const std::string& AFile,
                  const std::vector<std::size_t>& AFields, unsigned ASeed, int ACases, const std::string& AOptions = {});

} // namespace Tavo::ReaderTesting
