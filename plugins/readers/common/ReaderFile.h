#pragma once
// A waveform file opened read-only by a reader: closed by its destructor, so a reader whose
// constructor throws leaves no handle behind. Reads report short counts instead of padding.
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

class ReaderFile {
public:
    ReaderFile() = default;
    ~ReaderFile();
    ReaderFile(const ReaderFile&) = delete;
    ReaderFile& operator=(const ReaderFile&) = delete;

    // Opens AFileName for reading (never creates it); false with the error number kept on failure.
    bool Open(const std::string& AFileName);
    void Close();
    bool IsOpen() const { return FHandle >= 0; }
    int Error() const { return FError; }

    // Length in bytes; -1 when unknown.
    std::int64_t Size() const;
    // Reads exactly ASize bytes at the current position; false when the file ends first or fails.
    bool Read(void* AData, std::int64_t ASize);
    // Reads exactly ASize bytes at AOffset without moving the position.
    bool ReadAt(std::int64_t AOffset, void* AData, std::int64_t ASize);
    // Current position.
    std::int64_t Position() const { return FPosition; }
    // Skips ACount bytes forward.
    void Skip(std::int64_t ACount) { FPosition += ACount; }

private:
    int FHandle = -1;
    int FError = 0;
    std::int64_t FPosition = 0;
};

} // namespace Tavo
