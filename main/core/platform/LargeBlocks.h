#pragma once
// Memory for long traces and spectra. On this platform the system clears every page of fresh
// memory on its first touch, one fault per 4 kB page; for blocks of megabytes that costs more than
// the arithmetic done on them. Two remedies: blocks that last (transform tables, kept working
// storage) sit on 2 MB pages where the system offers them, and freed blocks stay with the process
// for the next allocations instead of going back to the system at once.
#include <cstddef>

namespace Tavo {

// A block of ACount doubles, not cleared. Blocks of 2 MB and more are mapped on their own, aligned
// to 2 MB and marked for large pages (ordinary pages where there are none); smaller ones come from
// new[]. Throws std::bad_alloc. Give it back with GiveLargeBlock and the same count.
double* TakeLargeBlock(std::size_t ACount);
void GiveLargeBlock(double* ABlock, std::size_t ACount);

// Asks the C library's allocator to serve blocks below 32 MB from its heap and to keep up to 64 MB
// of freed heap for the next allocations (its own limits once it has seen such blocks freed), so
// that a trace freed and another of the same size taken again reuse the same pages. Affects the
// whole process; harmless to call again.
void KeepFreedBlocksForReuse();

} // namespace Tavo
