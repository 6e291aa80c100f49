#pragma once
// The analysis of one selection: its velocity trace is prepared (single-component factor, mean and
// trend removal, tapers), its displacement trace integrated at the chosen step and prepared on its
// own, both are transformed into amplitude spectra, optionally corrected for constant attenuation,
// and the source parameters of the three stages are estimated from the spectra and the traces.
//
// The steps read a settings snapshot and write into the selection. They report their own failures
// through the core's message boxes ("Error in ProcessWaveform(.) routine.", the FFT-length warning)
// and return normally; a selection whose processing failed keeps empty spectra and an unset
// magnitude (-100). Main thread (they may show boxes).
#include "main/core/dsp/SignalProcessing.h"
#include "main/spectral/Selection.h"
#include "main/spectral/SpectralSettings.h"

namespace Tavo {

// Warning of a fixed FFT length shorter than the window (Polish, as the module has always shown it).
extern const char* const FFTLengthWarning;
// Warning of a cosine taper longer than half the window.
extern const char* const CosineTaperWarning;

// The transform length the settings give for a window of ALength samples.
unsigned SpectralFFTLength(const SpectralSettings& ASettings, unsigned ALength);

// Rebuilds the selection's traces from RawVelocity and stores both amplitude spectra in it (a
// spectrum that could not be taken stays empty); sets the path velocity and quality factor by wave
// type, the correction flags and the integrals of BeforeCorrection. The time axis and the received
// trace are read in place; nothing is allocated beyond what the selection keeps.
void ProcessWaveform(const SpectralSettings& ASettings, Selection& ASelection);
// DisplacementTrace := running trapezoid integral of VelocityTrace over TimeAxis.
void IntegrateVelocity(Selection& ASelection);
// Multiplies the amplitudes of the selection's displacement (or velocity) spectrum by
// exp(pi R f / (Q V)) up to the cutoff frequency (when it is used). Without a positive Q and V
// nothing changes and the selection records that it was not corrected. A bin whose corrected value
// would not be finite stays as it was and ends the correction with
// "Error in CorrectForAttenuation(.) routine.".
void CorrectForAttenuation(Selection& ASelection, bool ADisplacement);
// Estimates the stages Final, TimeDomain and BeforeCorrection from the stored spectra and traces.
// Throws only OrvEOperationAborted when a spectrum's two vectors differ in length.
void CalcSourceParameters(const SpectralSettings& ASettings, Selection& ASelection);

// The whole analysis: ProcessWaveform, then CalcSourceParameters. A program that analyses many
// windows calls KeepFreedBlocksForReuse at its start, so that each window's traces and spectra
// reuse the pages of those freed before.
void AnalyseSelection(const SpectralSettings& ASettings, Selection& ASelection);

} // namespace Tavo
