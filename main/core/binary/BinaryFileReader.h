#pragma once
// Reads a binary file front to back and knows how many bytes are left, so that every read is
// checked and every count taken from the file can be bounded before anything is allocated.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tavo {

class BinaryFileReader {
public:
    BinaryFileReader() = default;
    ~BinaryFileReader();
    BinaryFileReader(const BinaryFileReader&) = delete;
    BinaryFileReader& operator=(const BinaryFileReader&) = delete;

    // Opens the file read-only; 0 on success, else the error number.
    int Open(const std::string& AFileName);
    void Close();

    // Reads exactly ACount bytes; false (and LastError set) when the file ends first or the
    // system reports an error. A short file never yields a partly filled buffer as success.
    bool Read(void* ABuffer, std::size_t ACount);
    bool ReadI32(std::int32_t& AValue);
    bool ReadF64(double& AValue);

    std::uint64_t Size() const { return FSize; }
    std::uint64_t Position() const { return FPosition; }
    std::uint64_t Remaining() const { return FSize - FPosition; }
    // The error number of the last failed call; 0 when the file simply ended.
    int LastError() const { return FLastError; }

private:
    int FHandle = -1;
    std::uint64_t FSize = 0;
    std::uint64_t FPosition = 0;
    int FLastError = 0;
};

} // namespace Tavo
