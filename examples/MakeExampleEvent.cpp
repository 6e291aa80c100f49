// Writes a synthetic example event: twelve vertical stations of a local network around a
// mining tremor (reverse faulting, strike 30, dip 60, rake 90, at 800 m depth), 4 s at 500 Hz.
// Each trace holds low-level noise, a P pulse whose sign and size follow the double couple's
// radiation and the distance, and a larger S pulse.
#include "main/core/OrvException.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/signalfile/TavoSignalFile.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int SampleRate = 500;
constexpr int Samples = 4 * SampleRate;
constexpr double Vp = 5800.0, Vs = 3350.0;
constexpr double SourceX = 0.0, SourceY = 0.0, SourceZ = 800.0;

struct Station {
    const char* Name;
    double X, Y, Z;
};

const Station Stations[] = {
    {"RUD01", 1200, 300, 0},   {"RUD02", 800, 1500, 10},   {"RUD03", -400, 2100, 5},
    {"RUD04", -1700, 900, 0},  {"RUD05", -2300, -600, 12}, {"RUD06", -1100, -1900, 8},
    {"RUD07", 300, -2600, 0},  {"RUD08", 1800, -1400, 4},  {"RUD09", 2900, 200, 15},
    {"RUD10", 2200, 2400, 6},  {"RUD11", -3100, 2500, 3},  {"RUD12", 3500, -3000, 9},
};

// Moment tensor of a double couple (north, east, down) from strike, dip and rake in degrees.
void DoubleCouple(double AStrike, double ADip, double ARake, double M[3][3]) {
    const double s = AStrike * Pi / 180, d = ADip * Pi / 180, r = ARake * Pi / 180;
    const double n[3] = {-std::sin(d) * std::sin(s), std::sin(d) * std::cos(s), -std::cos(d)};
    const double u[3] = {std::cos(r) * std::cos(s) + std::cos(d) * std::sin(r) * std::sin(s),
                         std::cos(r) * std::sin(s) - std::cos(d) * std::sin(r) * std::cos(s),
                         -std::sin(r) * std::sin(d)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) M[i][j] = n[i] * u[j] + n[j] * u[i];
}

// A one-and-a-half-cycle pulse of the given dominant frequency starting at time zero.
double Pulse(double At, double AFrequency) {
    if (At < 0 || At > 1.5 / AFrequency) return 0.0;
    return std::sin(2 * Pi * AFrequency * At) * std::exp(-2.0 * AFrequency * At);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    double M[3][3];
    DoubleCouple(30, 60, 90, M);

    Orvanda::TavoSignalFile file;
    auto& header = file.GetHeader();
    header.Filename = folder + "/example.qsf";
    header.X = SourceX;
    header.Y = SourceY;
    header.Z = SourceZ;
    header.Latitude = 51.52;
    header.Longitude = 16.08;
    header.Depth = SourceZ / 1000.0;
    file.SetStartTime(2020, 8, 14, 3, 27, 41, 250);

    Tavo::NetFileInfo network;
    network.Operator = "Tavo example";
    network.Description = "Synthetic local network of the example event";

    std::mt19937 random(20200814);
    std::normal_distribution<double> noise(0.0, 0.004);
    int number = 0;
    for (const Station& station : Stations) {
        ++number;
        const double dx = station.X - SourceX, dy = station.Y - SourceY, dz = station.Z - SourceZ;
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double ray[3] = {dx / distance, dy / distance, dz / distance};
        double radiation = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) radiation += ray[i] * M[i][j] * ray[j];
        const double pArrival = 0.5 + distance / Vp, sArrival = 0.5 + distance / Vs;
        const double pAmplitude = 400.0 * radiation / distance, sAmplitude = 1200.0 / distance;

        std::vector<float> samples(Samples);
        for (int k = 0; k < Samples; ++k) {
            const double t = static_cast<double>(k) / SampleRate;
            samples[k] = static_cast<float>(noise(random) + pAmplitude * Pulse(t - pArrival, 18.0) +
                                            sAmplitude * Pulse(t - sArrival, 9.0));
        }

        Orvanda::QSFChannelInfo channel;
        channel.Name = station.Name;
        channel.Number = number;
        channel.Component = "Z";
        channel.X = station.X;
        channel.Y = station.Y;
        channel.Z = station.Z;
        channel.Magnification = 1.0;
        channel.Length = Samples;
        channel.DataType = "float";
        channel.Active = 1;
        channel.Gain = 1.0;
        channel.Sensitivity = 1.0;
        channel.Damping = 0.7;
        channel.SampleRate = SampleRate;
        file.AddChannel(channel);
        file.AddDataBlock(samples.data(), samples.size() * sizeof(float));
        network.AddChannel(station.Name, number, "Z", station.X, station.Y, station.Z, 1.0, true, SampleRate);
    }
    header.Channels = file.ChannelCount();

    try {
        if (!file.Save(folder + "/example.qsf")) {
            std::fprintf(stderr, "cannot write %s/example.qsf\n", folder.c_str());
            return 1;
        }
        network.Save(folder + "/example.ncf");
    } catch (const Orvanda::OrvException& e) {
        std::fprintf(stderr, "%s\n", e.Message());
        return 1;
    }
    return 0;
}
