// Writes a synthetic example event: twelve vertical stations of a local network around a mining
// tremor (reverse faulting, strike 30, dip 60, rake 90, seismic moment 1e13 N m, 800 m below the
// surface), 4 s at 500 Hz, with its network configuration, its completed signal definition (the P
// onset and pulse-end picks of every channel), the marker definitions of those picks and a
// ray-tracing table of the same homogeneous half-space.
//
// The event is written for the settings a first start leaves when the configuration tool is
// finished with its default profile (the simple layered model), so that the program recovers the
// mechanism above as it stands after a first start:
// - frame: that profile reverses the axis orientation, so X points north, Y east, Z up (the event
//   lies below the stations, Z < 0);
// - the picks are direct P waves (marker Default), which the profile gives V 5000 m/s, in rock of
//   its density 2750 kg/m3; the S pulse travels at V / 1.73, the preferences' P/S ratio.
// The moment tensor is given north-east-down; a ray leaves the source along the unit vector gamma
// (north, east, down).
//
// Each trace holds low-level noise, a P pulse and a later S pulse. The P pulse is the far-field P
// amplitude of the tensor, gamma' M gamma / (4 pi rho V^3 R), seen on the vertical component
// (times cos of the incidence angle) and recorded as velocity: a sine-squared pulse whose area
// times its duration equals that amplitude, which is the measure the inversion takes from an
// onset / pulse-end pick pair.
#include "main/core/OrvException.h"
#include "main/core/helpers/Versions.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/TempFolder.h"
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
constexpr double Vp = 5000.0, Vs = 2890.0, Density = 2750.0;
constexpr double SeismicMoment = 1e13;
constexpr double SourceX = 0.0, SourceY = 0.0, SourceZ = -800.0;
constexpr double OriginTime = 0.5;
// The P pulse lasts this many samples.
constexpr int PulseSamples = 12;

// X north, Y east.
struct Station {
    const char* Name;
    double X, Y, Z;
};

const Station Stations[] = {
    {"RUD01", 300, 1200, 0},   {"RUD02", 1500, 800, 10},   {"RUD03", 2100, -400, 5},
    {"RUD04", 900, -1700, 0},  {"RUD05", -600, -2300, 12}, {"RUD06", -1900, -1100, 8},
    {"RUD07", -2600, 300, 0},  {"RUD08", -1400, 1800, 4},  {"RUD09", 200, 2900, 15},
    {"RUD10", 2400, 2200, 6},  {"RUD11", 2500, -3100, 3},  {"RUD12", -3000, 3500, 9},
};

// Moment tensor of a double couple of unit moment (north, east, down) from strike, dip and rake
// in degrees.
void DoubleCouple(double AStrike, double ADip, double ARake, double M[3][3]) {
    const double s = AStrike * Pi / 180, d = ADip * Pi / 180, r = ARake * Pi / 180;
    const double n[3] = {-std::sin(d) * std::sin(s), std::sin(d) * std::cos(s), -std::cos(d)};
    const double u[3] = {std::cos(r) * std::cos(s) + std::cos(d) * std::sin(r) * std::sin(s),
                         std::cos(r) * std::sin(s) - std::cos(d) * std::sin(r) * std::cos(s),
                         -std::sin(r) * std::sin(d)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) M[i][j] = n[i] * u[j] + n[j] * u[i];
}

// A sine-squared velocity pulse of unit area times duration: 2 sin^2(pi t / D) / D^2 on [0, D].
double PPulse(double At, double ADuration) {
    if (At <= 0 || At >= ADuration) return 0.0;
    const double s = std::sin(Pi * At / ADuration);
    return 2 * s * s / (ADuration * ADuration);
}

// A one-and-a-half-cycle pulse of the given dominant frequency starting at time zero.
double SPulse(double At, double AFrequency) {
    if (At < 0 || At > 1.5 / AFrequency) return 0.0;
    return std::sin(2 * Pi * AFrequency * At) * std::exp(-2.0 * AFrequency * At);
}

std::string Padded(int AValue, std::size_t AWidth) {
    std::string digits = Tavo::IntToStr(AValue);
    return digits.size() < AWidth ? std::string(AWidth - digits.size(), '0') + digits : digits;
}

// The pick pair of the example: onset "Po" and pulse end "Pe".
void WriteMarkerDefinitions(const std::string& AFileName) {
    Tavo::SettingsStore store(Tavo::CreateUniqueFile(Tavo::PrivateTempFolder(), "markers-", ".ini"));
    Tavo::MarkerBaseClass markers(store);
    Tavo::MarkerDescription onset = Tavo::PresetMarkerDescription("Po");
    onset.ID = 1;
    onset.Color = 255;
    onset.MarkerType = Tavo::mtBlockBegin;
    onset.RelatedName = "Pe";
    onset.Description = "P onset";
    onset.WaveType = Tavo::wtPrimary;
    onset.Default = true;
    onset.SMTInversion = true;
    onset.Shortcut = 'P';
    markers.Add(onset);
    Tavo::MarkerDescription end = Tavo::PresetMarkerDescription("Pe");
    end.ID = 2;
    end.Color = 16711680;
    end.MarkerType = Tavo::mtBlockEnd;
    end.RelatedName = "Po";
    end.Description = "P pulse end";
    end.WaveType = Tavo::wtPrimary;
    end.Default = true;
    markers.Add(end);
    if (!markers.SaveXML(AFileName)) throw Orvanda::OrvEIOError(("Cannot write " + AFileName).c_str());
}

// The homogeneous half-space as a ray-tracing table: source depths below the station 0.70 to 0.90 km
// and epicentral distances 0 to 5 km, both in steps of 10 m.
void WriteRayTable(const std::string& AFileName) {
    std::string rows;
    int count = 0;
    for (int d = 70; d <= 90; ++d)
        for (int e = 0; e <= 500; ++e) {
            const double depth = d / 100.0, distance = e / 100.0;
            const double length = std::hypot(depth, distance);
            const double incidence = std::acos(depth / length) * 180 / Pi;
            rows += Tavo::FloatToStr(distance, '.') + " " + Tavo::FloatToStr(depth, '.') + " " +
                    Tavo::FloatToStr(Vp / 1000, '.') + " " + Tavo::FloatToStr(length, '.') + " " +
                    Tavo::FloatToStr(180 - incidence, '.') + " " + Tavo::FloatToStr(incidence, '.') + "\n";
            ++count;
        }
    Tavo::WriteFileAtomically(AFileName, Tavo::IntToStr(count) + " 0 0 0 0 0\n5 0.9 0 0 0 0\n0 0.7 0 0 0 0\n" + rows);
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
    header.Depth = -SourceZ / 1000.0;
    file.SetStartTime(2020, 8, 14, 3, 27, 41, 250);

    Tavo::NetFileInfo network;
    network.Operator = "Tavo example";
    network.Description = "Synthetic local network of the example event";

    Tavo::IniFile definition(folder + "/example.qci", Tavo::IniEncoding::Windows1250);
    definition.Clear();
    Tavo::WriteFileInfo(definition);
    definition.WriteString("FileInfo", "QCIVersion", "1.1");
    definition.WriteString("SourceFile", "Filename", "example.qsf");
    definition.WriteString("SourceFile", "Directory", folder + "/");
    definition.WriteString("SourceFile", "FileShort", "example.qsf");
    definition.WriteFloat("Info", "X", SourceX);
    definition.WriteFloat("Info", "Y", SourceY);
    definition.WriteFloat("Info", "Z", SourceZ);
    definition.WriteString("Info", "Operator", "Tavo example");
    definition.WriteBool("Info", "ReversePolarization", false);

    std::mt19937 random(20200814);
    std::normal_distribution<double> noise(0.0, 2e-6);
    const double duration = static_cast<double>(PulseSamples) / SampleRate;
    int number = 0;
    for (const Station& station : Stations) {
        ++number;
        // The ray from the source to the station, north-east-down.
        const double north = station.X - SourceX, east = station.Y - SourceY, down = SourceZ - station.Z;
        const double distance = std::sqrt(north * north + east * east + down * down);
        const double ray[3] = {north / distance, east / distance, down / distance};
        double radiation = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) radiation += ray[i] * M[i][j] * ray[j];
        const double amplitude = SeismicMoment * radiation / (4 * Pi * Density * Vp * Vp * Vp * distance);
        // Upward component of the arriving P motion: cos of the incidence angle.
        const double vertical = -ray[2];
        // Onset on a sample; the pulse end PulseSamples later.
        const int onset = static_cast<int>(std::lround((OriginTime + distance / Vp) * SampleRate));
        const double onsetTime = static_cast<double>(onset) / SampleRate;
        const double sArrival = OriginTime + distance / Vs;
        // The S pulse: larger than the largest P pulse, the same on every station but for the distance.
        const double sAmplitude = 3 * SeismicMoment / (4 * Pi * Density * Vp * Vp * Vp * distance) / (duration * duration);

        std::vector<float> samples(Samples);
        for (int k = 0; k < Samples; ++k) {
            const double t = static_cast<double>(k) / SampleRate;
            samples[k] = static_cast<float>(noise(random) + vertical * amplitude * PPulse(t - onsetTime, duration) +
                                            sAmplitude * SPulse(t - sArrival, 9.0));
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

        const int index = number - 1;
        definition.WriteFloat(Padded(index, 2), "Po", onsetTime);
        definition.WriteFloat(Padded(index, 2), "Pe", static_cast<double>(onset + PulseSamples) / SampleRate);
        definition.WriteBool("Chnl" + Padded(index, 3), "Checked", true);
        definition.WriteInteger("Chnl" + Padded(index, 3), "Polarity", 1);
    }
    header.Channels = file.ChannelCount();

    try {
        if (!file.Save(folder + "/example.qsf")) {
            std::fprintf(stderr, "cannot write %s/example.qsf\n", folder.c_str());
            return 1;
        }
        network.Save(folder + "/example.ncf");
        definition.UpdateFile();
        WriteMarkerDefinitions(folder + "/example-markers.xml");
        WriteRayTable(folder + "/example.qtm");
    } catch (const Orvanda::OrvException& e) {
        std::fprintf(stderr, "%s\n", e.Message());
        return 1;
    }
    return 0;
}
