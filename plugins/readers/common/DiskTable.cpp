#include "plugins/readers/common/disktable.h"

#include "main/core/OrvException.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvanda {

std::string DiskTableErrorText(const char* AText, int AError) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", AError);
    return std::string(AText) + " (" + number + ")";
}

template <typename T>
DiskTable<T>::~DiskTable() {
    try {
        FlushLine();
    } catch (...) {
        // The table is going away with its file; a failed write-back loses nothing kept.
    }
    Close();
    delete[] Line;
}

template <typename T>
void DiskTable<T>::Create(const std::string& AFileName, int ARowSize, int AColumnSize, T AInitial) {
    if (AFileName.empty()) throw OrvEWrongOperation("AFileName.Length() > 0");
    if (AColumnSize <= 0) throw OrvEWrongOperation("AColumnSize > 0");
    if (ARowSize <= 0) throw OrvEWrongOperation("ARowSize > 0");
    if (Handle >= 0) {
        FlushLine();
        Close();
    }
    ColumnSize = AColumnSize;
    RowSize = ARowSize;
    FileName = AFileName;
    Allocate(AInitial);
}

template <typename T>
void DiskTable<T>::Allocate(T AInitial) {
    delete[] Line;
    Line = nullptr;
    LineSize = 0;
    LineIndex = 0;
    LineDirty = false;
    Line = new (std::nothrow) T[static_cast<std::size_t>(ColumnSize)];
    if (!Line) throw OrvEOutOfRange("Line != NULL");
    LineSize = static_cast<std::int64_t>(sizeof(T)) * ColumnSize;
    for (std::int32_t i = 0; i < ColumnSize; ++i) Line[i] = AInitial;

    // Exclusive creation: never follow a planted link or reuse somebody else's file.
    const int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        LineSize = 0;
        throw OrvEIOError(DiskTableErrorText("Temporary file open error", error).c_str());
    }
    Handle = fd;

    const std::int64_t total = LineSize * RowSize;
    T zero{};
    if (std::memcmp(&AInitial, &zero, sizeof(T)) == 0) {
        // All-zero cells: the file's unwritten space reads back as zeros. Writing it first would
        // double the cost of filling a large table; a full disk shows at the first row written.
        if (::ftruncate(Handle, static_cast<off_t>(total)) != 0) Fail("Buffer write error", errno);
    } else {
        for (std::int32_t r = 0; r < RowSize; ++r)
            WriteAt(static_cast<std::int64_t>(r) * LineSize, Line, LineSize, "Buffer write error");
    }
}

template <typename T>
T* DiskTable<T>::GetLine(int ALineIndex) {
    ReadLine(ALineIndex);
    LineDirty = true;   // the caller may write through the pointer
    return Line;
}

template <typename T>
const T* DiskTable<T>::ReadLine(int ALineIndex) {
    if (ALineIndex < 0 || ALineIndex >= RowSize) throw OrvEOutOfRange("Row number is out of range.");
    if (ALineIndex == LineIndex) return Line;
    FlushLine();
    ReadAt(static_cast<std::int64_t>(ALineIndex) * LineSize, Line, LineSize, "Buffer read error");
    LineIndex = ALineIndex;
    LineDirty = false;
    return Line;
}

template <typename T>
void DiskTable<T>::FlushLine() {
    if (LineDirty && LineSize > 0 && LineIndex < RowSize && Handle >= 0) {
        WriteAt(static_cast<std::int64_t>(LineIndex) * LineSize, Line, LineSize, "Buffer write error");
        LineDirty = false;
    }
}

template <typename T>
void DiskTable<T>::WriteSegment(int ARow, int AColumn, int ACount, const T* AValues) {
    if (ARow < 0 || ARow >= RowSize) throw OrvEOutOfRange("Row number is out of range.");
    if (AColumn < 0 || ACount < 0 || ACount > ColumnSize - AColumn)
        throw OrvEOutOfRange("Column number is out of range.");
    if (ACount == 0) return;
    if (ARow == LineIndex) {
        // The cached row is the newest copy of this row; the file gets it at the next write-back.
        std::memcpy(Line + AColumn, AValues, sizeof(T) * static_cast<std::size_t>(ACount));
        LineDirty = true;
        return;
    }
    WriteAt(static_cast<std::int64_t>(ARow) * LineSize + static_cast<std::int64_t>(AColumn) * sizeof(T), AValues,
            static_cast<std::int64_t>(ACount) * sizeof(T), "Buffer write error");
}

template <typename T>
void DiskTable<T>::Close() {
    if (Handle < 0) return;
    // The descriptor is gone even when close reports an error; the file is ours either way.
    ::close(Handle);
    Handle = -1;
    if (!FileName.empty()) ::unlink(FileName.c_str());
}

template <typename T>
void DiskTable<T>::WriteAt(std::int64_t AOffset, const void* AData, std::int64_t ASize, const char* AText) {
    const char* p = static_cast<const char*>(AData);
    while (ASize > 0) {
        const ssize_t n = ::pwrite(Handle, p, static_cast<std::size_t>(ASize), static_cast<off_t>(AOffset));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(AText, errno);
        }
        if (n == 0) Fail(AText, ENOSPC);   // no progress: the disk is full
        p += n;
        AOffset += n;
        ASize -= n;
    }
}

template <typename T>
void DiskTable<T>::ReadAt(std::int64_t AOffset, void* AData, std::int64_t ASize, const char* AText) {
    char* p = static_cast<char*>(AData);
    while (ASize > 0) {
        const ssize_t n = ::pread(Handle, p, static_cast<std::size_t>(ASize), static_cast<off_t>(AOffset));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(AText, errno);
        }
        if (n == 0) Fail(AText, EIO);   // the file ends early: never hand out stale values
        p += n;
        AOffset += n;
        ASize -= n;
    }
}

template <typename T>
void DiskTable<T>::Fail(const char* AText, int AError) {
    // A table whose file failed is of no further use: close and delete it, keep no row cached.
    Close();
    LineSize = 0;
    throw OrvEIOError(DiskTableErrorText(AText, AError).c_str());
}

template class DiskTable<double>;

} // namespace Orvanda
