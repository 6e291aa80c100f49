// fftw-spectrum FILE CHANNEL START END [EXPONENT]: reads a signal file, takes the samples
// floor(t * rate + 0.5) from START to END (seconds) of channel CHANNEL, and prints the frequency
// and amplitude of the largest bin of their FFTW amplitude spectrum over 2^EXPONENT points
// (default 18). The yardstick of spectral-run as a whole process: the same reading and one spectrum.
#include "bench/spectral/FftwSpectrum.h"

#include "main/core/signalfile/TavoSignalFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fputs("usage: fftw-spectrum FILE CHANNEL START END [EXPONENT]\n", stderr);
        return 2;
    }
    try {
        Orvanda::TavoSignalFile file;
        if (!file.Load(argv[1])) {
            std::fprintf(stderr, "fftw-spectrum: %s\n", file.ErrorText.c_str());
            return 1;
        }
        const int channel = std::atoi(argv[2]);
        const unsigned length = 1u << (argc == 6 ? std::atoi(argv[5]) : 18);
        const Orvanda::QSFChannelInfo& info = file.GetChannel(channel);
        std::vector<double> samples(std::size_t(info.Length));
        if (!Orvanda::QSFSamplesToDouble(info.DataType, file.GetDataBlock(channel, 0), samples.size(), samples.data()))
            return 1;
        const double rate = info.SampleRate;
        const long long first = std::llround(std::floor(std::atof(argv[3]) * rate + 0.5));
        const long long last = std::llround(std::floor(std::atof(argv[4]) * rate + 0.5));
        if (first < 0 || last < first || last >= info.Length || unsigned(last - first + 1) > length) {
            std::fputs("fftw-spectrum: the window does not fit the channel or the transform\n", stderr);
            return 1;
        }
        Tavo::Bench::FftwSpectrum spectrum(length);
        const std::vector<double>& amplitude =
            spectrum.Amplitudes(samples.data() + first, unsigned(last - first + 1), rate);
        std::size_t peak = 0;
        for (std::size_t k = 1; k < amplitude.size(); ++k)
            if (amplitude[k] > amplitude[peak]) peak = k;
        std::printf("{\"peakFrequency\": %.17g, \"peakAmplitude\": %.17g}\n", rate * double(peak) / length,
                    amplitude[peak]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fftw-spectrum: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fputs("fftw-spectrum: cannot read the file\n", stderr);
        return 1;
    }
}
