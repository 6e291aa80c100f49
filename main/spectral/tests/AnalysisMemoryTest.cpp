// The analysis of a selection allocates no more than the traces and spectra that the selection
// keeps: no copies of its inputs, no temporary traces. Every byte it takes fresh is a page the
// system has to clear first, which costs more than the transforms of a long window.
//
// The executable's allocation functions (every form but the aligned ones, so that each block is
// freed by the family that allocated it) count what the calling thread asks for while a count is
// running, and go to malloc and free.
#include "main/spectral/SpectralProcessing.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/messages/HeadlessReporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
thread_local bool Counting = false;
thread_local std::size_t CountedBytes = 0;
} // namespace

namespace {
void* Counted(std::size_t ASize) noexcept {
    if (Counting) CountedBytes += ASize;
    return std::malloc(ASize ? ASize : 1);
}

void* CountedOrThrow(std::size_t ASize) {
    if (void* p = Counted(ASize)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t ASize) { return CountedOrThrow(ASize); }
void* operator new[](std::size_t ASize) { return CountedOrThrow(ASize); }
void* operator new(std::size_t ASize, const std::nothrow_t&) noexcept { return Counted(ASize); }
void* operator new[](std::size_t ASize, const std::nothrow_t&) noexcept { return Counted(ASize); }
void operator delete(void* APointer) noexcept { std::free(APointer); }
void operator delete[](void* APointer) noexcept { std::free(APointer); }
void operator delete(void* APointer, std::size_t) noexcept { std::free(APointer); }
void operator delete[](void* APointer, std::size_t) noexcept { std::free(APointer); }
void operator delete(void* APointer, const std::nothrow_t&) noexcept { std::free(APointer); }
void operator delete[](void* APointer, const std::nothrow_t&) noexcept { std::free(APointer); }

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

// Bytes allocated by the calling thread while AWork runs.
template <class F>
std::size_t Allocated(F AWork) {
    CountedBytes = 0;
    Counting = true;
    AWork();
    Counting = false;
    return CountedBytes;
}

std::size_t KeptBytes(const Selection& S) {
    std::size_t n = 0;
    for (const std::vector<double>* v : {&S.VelocityTrace, &S.DisplacementTrace, &S.VelocityFrequencies,
                                         &S.VelocityAmplitudes, &S.DisplacementFrequencies, &S.DisplacementAmplitudes})
        n += v->capacity() * sizeof(double);
    return n;
}

} // namespace

TEST(AnalysisMemory, TakesNoMoreThanTheSelectionKeeps) {
    ScopedHeadlessReporter reporter;
    BrunePulse pulse;
    pulse.Samples = 10000;
    const std::vector<double> trace = pulse.VelocityTrace();

    SpectralSettings defaults;
    defaults.FFTLengthExponent = 14;
    SpectralSettings prepared = defaults;
    prepared.Detrend = prepared.DetrendDisplacement = true;
    prepared.UseTaper = prepared.UseTaperDisplacement = true;
    prepared.Percentage = prepared.PercentageDisplacement = 0.5;
    prepared.DynamicLength = true;
    const struct {
        const char* Name;
        SpectralSettings Settings;
    } cases[] = {{"defaults", defaults}, {"detrended and tapered", prepared}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first analysis of a transform length makes what lasts between analyses.
        AnalyseSelection(c.Settings, *MakeSelection(trace, 1024, wtPrimary, 5000));
        auto s = MakeSelection(trace, 1024, wtPrimary, 5000);
        const std::size_t taken = Allocated([&] { AnalyseSelection(c.Settings, *s); });
        ASSERT_FALSE(s->VelocityAmplitudes.empty());
        ASSERT_FALSE(s->DisplacementAmplitudes.empty());
        // A few small texts may come and go; no trace-sized block.
        EXPECT_LE(taken, KeptBytes(*s) + 1024);
    }
    EXPECT_TRUE(reporter->Messages().empty());
}
