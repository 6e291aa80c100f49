// fread-spectrum FILE: the least a program can do for one spectrum of a recording: it reads the
// whole file with fread, takes its last 2^18 four-byte values as 32-bit integer samples without
// parsing anything, and prints the largest bin of their FFTW amplitude spectrum. A floor for
// spectral-run as a whole process, below fftw-spectrum, which reads the file as a signal file.
#include "bench/spectral/FftwSpectrum.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    constexpr unsigned Length = 1u << 18;
    if (argc != 2) {
        std::fputs("usage: fread-spectrum FILE\n", stderr);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes;
    unsigned char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) bytes.insert(bytes.end(), block, block + n);
    std::fclose(file);
    if (bytes.size() < std::size_t(Length) * 4) {
        std::fputs("fread-spectrum: the file is shorter than the transform\n", stderr);
        return 1;
    }
    std::vector<double> samples(Length);
    const unsigned char* from = bytes.data() + bytes.size() - std::size_t(Length) * 4;
    for (unsigned i = 0; i < Length; ++i) {
        std::int32_t value;
        std::memcpy(&value, from + 4 * std::size_t(i), 4);
        samples[i] = value;
    }
    Tavo::Bench::FftwSpectrum spectrum(Length);
    const std::vector<double>& amplitude = spectrum.Amplitudes(samples.data(), Length, 1.0);
    std::size_t peak = 0;
    for (std::size_t k = 1; k < amplitude.size(); ++k)
        if (amplitude[k] > amplitude[peak]) peak = k;
    std::printf("{\"peakBin\": %zu, \"peakAmplitude\": %.17g}\n", peak, amplitude[peak]);
    return 0;
}
