/*
 * Hands out blocks of doubles, taking them from new[] below 2 MiB and, at 2 MiB and above, from an
 * anonymous mapping that is trimmed to a 2 MiB-aligned run and advised for huge pages.
 * GiveLargeBlock chooses the same path from the count, so the count given back must match the one
 * taken.
 */
#include "main/core/platform/LargeBlocks.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Tavo {

namespace {

constexpr std::size_t LargePage = std::size_t(2) << 20;

std::size_t MappedBytes(std::size_t ACount) {
    // Bytes are rounded up to whole large pages: 300000 doubles are 2400000 bytes, which become
    // 4194304.
    return (ACount * sizeof(double) + LargePage - 1) / LargePage * LargePage;
}

bool Mapped(std::size_t ACount) { return ACount * sizeof(double) >= LargePage; }

} // namespace

double* TakeLargeBlock(std::size_t ACount) {
    if (!Mapped(ACount)) return new double[ACount];
    // One large page more than needed, then the ends that stick out of the aligned part are unmapped.
    const std::size_t bytes = MappedBytes(ACount);
    void* area = ::mmap(nullptr, bytes + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    char* start = static_cast<char*>(area);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + LargePage - 1) /
                                            LargePage * LargePage);
    if (aligned > start) ::munmap(start, std::size_t(aligned - start));
    char* end = start + bytes + LargePage;
    if (end > aligned + bytes) ::munmap(aligned + bytes, std::size_t(end - (aligned + bytes)));
#if defined(MADV_HUGEPAGE)
    ::madvise(aligned, bytes, MADV_HUGEPAGE); // a refusal leaves ordinary pages
#endif
    return reinterpret_cast<double*>(aligned);
}

void GiveLargeBlock(double* ABlock, std::size_t ACount) {
    if (!ABlock) return;
    // The count decides the path just as in TakeLargeBlock, and MappedBytes gives the aligned
    // length that stayed mapped after its ends were cut.
    if (!Mapped(ACount)) {
        delete[] ABlock;
        return;
    }
    ::munmap(ABlock, MappedBytes(ACount));
}

void KeepFreedBlocksForReuse() {
#if defined(__GLIBC__)
    // 32 << 20 is 32 MiB and 64 << 20 is 64 MiB; this is done only under glibc.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace Tavo
