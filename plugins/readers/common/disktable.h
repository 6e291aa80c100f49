#pragma once
// A rectangular table of values kept in a temporary binary file, with exactly one row cached in
// memory. The signal container keeps one row per channel and one column per sample, so a whole
// recording lives on disk and only the row in use is held in memory.
//
// File layout: no header; row r at byte offset r * ColumnSize * sizeof(T), values in the
// machine's order (little-endian IEEE doubles here). The file is created exclusively in the
// caller's (private) temporary folder with mode 0600 and removed when the table goes.
#include <cstdint>
#include <string>

namespace Orvanda {

template <typename T>
class DiskTable {
public:
    DiskTable() = default;
    ~DiskTable();
    DiskTable(const DiskTable&) = delete;
    DiskTable& operator=(const DiskTable&) = delete;

    // Makes a new table of ARowSize rows and AColumnSize columns in a new file, every cell set to
    // AInitial. Throws OrvEWrongOperation for an empty name or non-positive sizes, OrvEIOError
    // when the file cannot be made or filled (nothing is left behind then).
    void Create(const std::string& AFileName, int ARowSize, int AColumnSize, T AInitial);

    // The cached row, which then holds row ALineIndex. The pointer and pending writes through it
    // stay valid until a call for another row. Out-of-range rows throw OrvEOutOfRange.
    T* GetLine(int ALineIndex);
    // The same row for reading only: a row fetched this way is not written back when the cache
    // moves on (unless it was also asked for with GetLine).
    const T* ReadLine(int ALineIndex);

    // Writes the cached row back to its place in the file when it may have changed; throws
    // OrvEIOError when that fails.
    void FlushLine();

    // Copies ACount values into row ARow from column AColumn on, straight to the file (the cached
    // row is updated too when it is that row). For filling a table from interleaved input without
    // switching the cached row at every value.
    void WriteSegment(int ARow, int AColumn, int ACount, const T* AValues);

    // Closes the file and deletes it; nothing happens when no file is open.
    void Close();

    const std::string& GetFileName() const { return FileName; }
    int GetRowSize() const { return RowSize; }
    int GetColumnSize() const { return ColumnSize; }
    bool IsOpen() const { return Handle >= 0; }

private:
    void Allocate(T AInitial);
    void WriteAt(std::int64_t AOffset, const void* AData, std::int64_t ASize, const char* AText);
    void ReadAt(std::int64_t AOffset, void* AData, std::int64_t ASize, const char* AText);
    [[noreturn]] void Fail(const char* AText, int AError);

    std::string FileName;
    std::int32_t Handle = -1;
    std::int32_t ColumnSize = 0;
    std::int32_t RowSize = 0;
    T* Line = nullptr;
    std::int64_t LineSize = 0;   // bytes per row; 64 bits so that long rows cannot overflow it
    std::int32_t LineIndex = 0;
    bool LineDirty = false;   // the cached row may differ from the file's copy
};

extern template class DiskTable<double>;

// "Buffer read error (0005)": the text, a blank and the error number with at least four digits.
std::string DiskTableErrorText(const char* AText, int AError);

} // namespace Orvanda
