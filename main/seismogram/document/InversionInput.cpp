// The moment tensor inversion input built from the picks: pulse area, ray geometry and the signed
// P-pulse amplitude of every usable onset / pulse-end pair.
//
// Frame: Y north, X east, Z up (an event below the stations has Z < 0). Azimuths run from the Y
// axis towards the X axis; take-off angles are measured from the downward vertical at the source,
// incidence angles from the vertical at the station.
#include "main/seismogram/document/SignalFile.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/helpers/UnitTexts.h"
#include "main/core/lists/NumberList.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/Reporter.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/engine/TraceRay1D.h"
#include "main/engine/VelocityModelBase.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace Tavo {

using Orvanda::OrvEConversionError;
using Orvanda::OrvEOutOfRange;
using Orvanda::OrvEWrongOperation;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double ToRadians = Pi / 180.0;
constexpr double ToDegrees = 180.0 / Pi;
// Incidence from which SuppressHighAOI damps the amplitude (85 degrees).
constexpr double HighIncidence = 85.0 * ToRadians;

bool Checked(const char* AControl) { return CurrentPreferences().Checked(AControl); }

// A number typed into a preference edit, with either decimal separator.
double PreferenceNumber(const char* AControl) {
    const std::string text = CurrentPreferences().Text(AControl);
    double value = 0;
    if (!TryStrToFloatAnySeparator(text, value) || !std::isfinite(value))
        throw OrvEConversionError(("Preferences: the value '" + ShortenedForMessage(text) + "' of " + AControl + " " +
                                   NumberRefusal(text) + ".")
                                      .c_str());
    return value;
}

// Brings an angle into [0, 2π): -π/2 becomes 3π/2, and 2π becomes 0.
void NormaliseAzimuth(double& APhi) {
    while (APhi < 0) APhi += 2 * Pi;
    while (APhi >= 2 * Pi) APhi -= 2 * Pi;
}

bool IsRegularFile(const std::string& APath) {
    struct stat st {};
    return !APath.empty() && ::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whitespace-separated numbers of a 1-D model file: N, N layer tops, N velocities.
void ReadModelFile(const std::string& AFileName, std::vector<double>& ADepths, std::vector<double>& AVelocities) {
    const std::string text = ReadWholeFile(AFileName);
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : text + " ") {
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    auto fail = [&](const std::string& AWhy) {
        throw OrvEConversionError(("The 1-D velocity model " + AFileName + " cannot be read: " + AWhy).c_str());
    };
    int count = 0;
    // The count must lie between 0 and MaxRayLayers; tokens after the first 1 + 2 × count are
    // ignored.
    if (tokens.empty() || !TryStrToInt(tokens[0], count) || count < 0 || count > MaxRayLayers)
        fail("the number of layers is missing or out of range.");
    if (tokens.size() < 1 + 2 * static_cast<std::size_t>(count)) fail("it holds fewer values than its layers need.");
    std::vector<double> values;
    for (std::size_t i = 1; i <= 2 * static_cast<std::size_t>(count); ++i) {
        double value = 0;
        // Only '.' is accepted as the decimal separator in a model file, unlike the preference
        // edits.
        if (!TryTextToFloat(tokens[i], '.', value) || !std::isfinite(value))
            fail("'" + ShortenedForMessage(tokens[i]) + "' " + NumberRefusal(tokens[i]) + ".");
        values.push_back(value);
    }
    // Example: "2 0 1.5 3.0 4.5" gives depths {0, 1.5} and velocities {3.0, 4.5}.
    ADepths.assign(values.begin(), values.begin() + count);
    AVelocities.assign(values.begin() + count, values.end());
}

} // namespace

// ReverseOrientation exchanges the station's X and Y. CalcRayGeometry exchanges the event point's
// coordinates the same way, so the offsets stay consistent.
void SignalFile::StationXY(const NetChannel& AChannel, bool AReverse, double& AX, double& AY) const {
    AX = AReverse ? AChannel.Y : AChannel.X;
    AY = AReverse ? AChannel.X : AChannel.Y;
}

// Keeps an angle in [0°, 89°], working in radians: -3° becomes 0 and 95° becomes 89°. The 89° cap
// keeps cos(incidence) above zero where FillInputLine divides by it.
void SignalFile::ClampAngle(double& AAngle) {
    const double degrees = AAngle * ToDegrees;
    if (degrees <= 0)
        AAngle = 0;
    else if (degrees >= 89)
        AAngle = 89 * ToRadians;
}

// VelocityData is either the path of an existing model file or a list of layer velocities. In the
// list case DepthData gives the layer tops; a list that does not parse throws OrvEConversionError.
void SignalFile::LoadLayeredModel() {
    ModelDepths.clear();
    ModelVelocities.clear();
    const std::string velocities = CurrentPreferences().Text("VelocityData");
    if (IsRegularFile(velocities)) {
        ReadModelFile(velocities, ModelDepths, ModelVelocities);
        return;
    }
    bool ok = false;
    ModelVelocities = ParseNumberList(velocities, ok);
    if (!ok)
        throw OrvEConversionError(("Preferences: the layer velocities '" + ShortenedForMessage(velocities) +
                                   "' are not a list of numbers.")
                                      .c_str());
    const std::string depths = CurrentPreferences().Text("DepthData");
    ModelDepths = ParseNumberList(depths, ok);
    if (!ok)
        throw OrvEConversionError(
            ("Preferences: the layer depths '" + ShortenedForMessage(depths) + "' are not a list of numbers.").c_str());
}

// Fills the ray quantities of one channel from one of three models. It uses a tomography table
// when the tomography feature and UseModel are on, a 1-D layered trace when the feature and
// UseModel1D are on, and otherwise the marker's own direct or refracted ray. Distances and
// velocities come out in metres and m/s, angles in radians. ASign and ACorrection keep the
// caller's values unless a branch sets them.
bool SignalFile::CalcRayGeometry(unsigned AChannel, double& AAzimuth, double& ADistance, double& AEpicentral,
                                 double& AVelocity, double& ATakeoff, double& AIncidence, double& ASign,
                                 const MarkerDescription& AMarker, double& ACorrection) {
    const std::int32_t ident = static_cast<std::int32_t>(AChannel + 1);
    const NetChannel& station = FNetwork.GetChannel(ident);
    const std::string label = "Channel " + IntToStr(ident) + " (" + station.Name + ")";

    // 1. Event point and distances.
    const double X = ReadFloat("Info", "X", 0), Y = ReadFloat("Info", "Y", 0), Z = ReadFloat("Info", "Z", 0);
    FNetwork.GetDistance(ident, X, Y, Z, ADistance, false);
    FNetwork.GetDistance(ident, X, Y, Z, AEpicentral, true);

    // 2. Offsets in the network's frame, with the axes exchanged as the preference says.
    const bool reverse = Checked("ReverseOrientation");
    double stationX = 0, stationY = 0;
    StationXY(station, reverse, stationX, stationY);
    const double dY = stationY - (reverse ? X : Y);
    const double dX = stationX - (reverse ? Y : X);
    // dZ is negative when the event lies below the station.
    const double dZ = Z - station.Z;

    // 3. The refractor of the marker model.
    const double dip = PreferenceNumber("dp");
    const double dipDirection = PreferenceNumber("dd");

    // 4. Azimuth from the Y axis towards the X axis.
    AAzimuth = dX == 0 && dY == 0 ? 0.0 : std::atan2(dX, dY);
    if (Checked("ReverseX")) AAzimuth = -AAzimuth;
    if (Checked("ReverseY")) AAzimuth = Pi - AAzimuth;
    NormaliseAzimuth(AAzimuth);

    // 5. The model.
    const bool tomography = GlobalGeneralData.FeatureTomography;
    if (tomography && Checked("UseModel")) {
        ASign = -1;
        const VelocityModelBase* table = CurrentPreferences().VelocityModel();
        if (!table) throw OrvEOutOfRange("Index is out of range.");
        // The table works in kilometres, so the depth difference and epicentral distance are
        // divided by 1000, and its distance and velocity are multiplied back.
        const std::int32_t k = table->FindNearestChunk(std::fabs(dZ) / 1000, AEpicentral / 1000, -10000);
        const auto row = static_cast<std::uint32_t>(k);
        ATakeoff = table->GetTakeoff(row) * ToRadians;
        AIncidence = table->GetIncidence(row) * ToRadians;
        ClampAngle(AIncidence);
        AVelocity = table->GetVelocity(row) * 1000;
        ADistance = table->GetDistance(row) * 1000;
    } else if (tomography && Checked("UseModel1D")) {
        const double sourceDepth = std::fabs(Z) / 1000;
        // The source layer: the deepest whose top lies at or above the source, else the first.
        std::size_t layer = ModelDepths.empty() ? 0 : ModelDepths.size() - 1;
        while (layer > 0 && ModelDepths[layer] > sourceDepth) --layer;
        AVelocity = layer < ModelVelocities.size() ? ModelVelocities[layer] * 1000 : 0.0;
        ASign = -1;
        double travelTime = 0, takeoff = 0, incidence = 0, rayLength = 0;
        std::uint8_t direct = 0;
        std::int32_t refractor = 0;
        // The station elevation, source depth and epicentral distance go in as kilometres; the
        // angles come back in degrees and the ray length in kilometres.
        TraceRay1D(station.Z / 1000, sourceDepth, AEpicentral / 1000, ModelDepths, ModelVelocities, travelTime,
                   takeoff, direct, incidence, refractor, rayLength);
        ATakeoff = takeoff * ToRadians;
        AIncidence = incidence * ToRadians;
        ClampAngle(AIncidence);
        ADistance = rayLength * 1000;
    } else {
        AVelocity = AMarker.Velocity;
        if (!AMarker.Refraction) {
            if (!(ADistance > 0)) throw OrvEWrongOperation((label + ": the station lies at the event point.").c_str());
            // Example: dZ = -300 m and a distance of 500 m give an incidence of acos(0.6) ≈ 53.1°
            // and a take-off of acos(-0.6) ≈ 126.9°, with ASign -1 since the event is below.
            AIncidence = std::acos(std::min(1.0, std::fabs(dZ) / ADistance));
            ClampAngle(AIncidence);
            if (dZ < 0) ASign = -1;
            ATakeoff = std::acos(std::clamp(dZ / ADistance, -1.0, 1.0));
            if (AMarker.Default) AVelocity = PreferenceNumber("V");
            const double q = PreferenceNumber("Q");
            // The correction is the travel time divided by the quality factor: 1000 m at 2000 m/s
            // with Q = 50 gives 0.01 s. Q is parsed even when UseQ is off, so a bad Q text still
            // throws.
            if (Checked("UseQ")) ACorrection = ADistance / AVelocity / q;
        } else {
            ADistance += AMarker.AdditionalDistance;
            // The apparent dip is the refractor's dip projected on the ray's azimuth: a 10° dip
            // seen along the dip direction gives 10°, seen across it 0°.
            const double apparentDip = std::cos(AAzimuth - dipDirection * ToRadians) * dip * ToRadians;
            AIncidence = AMarker.Takeoff * ToRadians + apparentDip;
            ClampAngle(AIncidence);
            // At the refractor's top the take-off mirrors the incidence (π - incidence) and ASign
            // stays as given. At its bottom the take-off is the incidence less twice the apparent
            // dip, and ASign becomes -1.
            if (AMarker.RefractionTop) {
                ATakeoff = Pi - AIncidence;
                if (AMarker.Default) AVelocity = PreferenceNumber("Va");
                const double q = PreferenceNumber("Qa");
                if (Checked("UseQa")) ACorrection = ADistance / AVelocity / q;
            } else {
                ATakeoff = AIncidence - 2 * apparentDip;
                ASign = -1;
                if (AMarker.Default) AVelocity = PreferenceNumber("Vb");
                const double q = PreferenceNumber("Qb");
                if (Checked("UseQb")) ACorrection = ADistance / AVelocity / q;
            }
        }
    }

    // The inversion divides by distance and velocity: neither may be 0 (nor anything but a number).
    if (!(ADistance > 0) || !std::isfinite(ADistance))
        throw OrvEWrongOperation((label + ": the ray distance is " + FloatToStr(ADistance) + " m; it must be above 0.").c_str());
    if (!(AVelocity > 0) || !std::isfinite(AVelocity))
        throw OrvEWrongOperation((label + ": the wave velocity is " + FloatToStr(AVelocity) + " m/s; it must be above 0.").c_str());
    if (!std::isfinite(ACorrection))
        throw OrvEWrongOperation((label + ": the attenuation correction is not a number; check the quality factor.").c_str());

    // 6.
    NormaliseAzimuth(AAzimuth);
    return true;
}

// Turns one onset / pulse-end pair of a channel into an inversion line. A pick whose samples lie
// outside the recording is noted in InputProblems and gives false. Geometry or an amplitude that
// is not a number throws OrvEWrongOperation instead.
bool SignalFile::FillInputLine(SMTInputLine& ALine, unsigned AChannel, double AStart, double AEnd,
                               const MarkerDescription& AStartMarker) {
    // 1.
    const bool ignoreAOI = Checked("IgnoreAOI");
    const bool treatAsL = Checked("TreatAsL");
    const double density = PreferenceNumber("Density");
    const std::int32_t ident = static_cast<std::int32_t>(AChannel + 1);
    const std::string name = FNetwork.GetChannelName(ident);
    const std::string component = FNetwork.GetChannelComponent(ident);
    const double rate = GetSamplingRate(AChannel);

    // 5 (indices first: a pick past the channel's end is refused before anything is measured).
    const double start = RoundToTimeFormat(AChannel, AStart);
    const double end = RoundToTimeFormat(AChannel, AEnd);
    const long long i0 = SampleIndexOf(start, rate);
    const long long i1 = SampleIndexOf(end, rate);
    const long long n = GetChannelLength(AChannel);
    // Both ends are checked against [0, length). Their order is left to the caller, which passes
    // only pairs whose end follows their start.
    if (i0 < 0 || i1 < 0 || i0 >= n || i1 >= n) {
        InputProblems.push_back("Channel " + IntToStr(ident) + " (" + name + "): the pick " + AStartMarker.Name + "/" +
                                AStartMarker.RelatedName + " lies outside the recording; it is left out.");
        return false;
    }

    // 2, 3.
    const bool channelActive = FNetwork.GetChannelActive(ident) && ReadChannelBool(AChannel, "Checked", false);
    const std::string marker = AStartMarker.Name + "/" + AStartMarker.RelatedName;
    const bool pickActive = ReadChannelBool(AChannel, AStartMarker.Name + "_" + AStartMarker.RelatedName, true);

    // 4.
    double azimuth = 0, distance = 0, epicentral = 0, velocity = 0, takeoff = 0, incidence = 0;
    double sign = 1, correction = 0;
    CalcRayGeometry(AChannel, azimuth, distance, epicentral, velocity, takeoff, incidence, sign, AStartMarker,
                    correction);
    // The attenuation correction is taken off the pulse width twice: a 0.05 s pick with a 0.01 s
    // correction gives 0.03 s. The duration stored below keeps the uncorrected 0.05 s.
    const double duration = (end - start) - 2 * correction;

    // 6, 7.
    const double area = IntegratePulse(AChannel, static_cast<unsigned>(i0), static_cast<unsigned>(i1));
    double displacement = 0;
    // TreatAsL keeps the raw area × duration, and IgnoreAOI applies only the sign; otherwise the
    // amplitude is also divided by cos(incidence). Example: area 2e-6, duration 0.02, sign -1 and
    // incidence 60° give 2e-6 × 0.02 / 0.5 = 8e-8.
    if (treatAsL) {
        displacement = area * duration;
    } else if (ignoreAOI) {
        displacement = -sign * area * duration;
    } else {
        displacement = -sign * area * duration / std::cos(incidence);
        // From 85° the amplitude is scaled by cos((incidence - 85°) × 18). At the clamped 89° that
        // is cos 72° ≈ 0.31.
        if (Checked("SuppressHighAOI") && incidence >= HighIncidence)
            displacement *= std::cos((incidence - HighIncidence) * 18);
    }
    if (!std::isfinite(displacement))
        throw OrvEWrongOperation(("Channel " + IntToStr(ident) + " (" + name + "): the pulse amplitude of " + marker +
                                  " is not a number.")
                                     .c_str());

    // 8.
    ALine.name = name;
    ALine.id = ident;
    ALine.component = component;
    ALine.marker = marker;
    ALine.start = start;
    ALine.end = end;
    ALine.duration = end - start;
    ALine.displacement = displacement;
    ALine.incidence = incidence * ToDegrees;
    ALine.azimuth = azimuth * ToDegrees;
    ALine.takeoff = takeoff * ToDegrees;
    ALine.distance = distance;
    ALine.density = density;
    ALine.velocity = velocity;
    ALine.pickactive = pickActive;
    ALine.channelactive = channelActive;
    return true;
}

// Rebuilds AOut from scratch, looking only at channels with markers that exist both in the
// container and in the network. Each active block-begin marker of a primary wave meant for the
// inversion is paired with its related marker. The pair becomes a line when both times are above 0
// and the end is later. Returns the success of CalcRuptureTime; an exception from a line's
// geometry leaves this method.
bool SignalFile::BuildSMTInput(SMTInputData& AOut) {
    AOut.Clear();
    InputProblems.clear();
    const MarkerBaseClass* markers = MarkerDefinitions();
    const unsigned last = GetMaxChannel();
    for (unsigned channel = 0; channel <= last; ++channel) {
        if (!HasMarkerSection(channel) || !GetChannelExists(channel) ||
            !FNetwork.ChannelExists(static_cast<std::int32_t>(channel + 1)))
            continue;
        const std::vector<std::string> names = ReadMarkerNames(channel);
        // The layered model is read again from the preferences for every channel with markers, so
        // a bad model text throws even when that channel has no usable pick.
        if (Checked("UseModel1D")) LoadLayeredModel();
        for (const std::string& name : names) {
            MarkerDescription definition;
            if (!markers || !markers->GetByName(name, &definition)) continue;
            if (!definition.Active || !definition.SMTInversion || definition.MarkerType != mtBlockBegin ||
                definition.WaveType != wtPrimary)
                continue;
            double start = 0, end = 0;
            GetMarkerPair(channel, name, definition.RelatedName, start, end);
            if (!(end - start > 0 && end > 0 && start > 0)) continue;
            SMTInputLine line;
            if (FillInputLine(line, channel, start, end, definition)) AOut.AddLine(line);
        }
    }
    bool ok = false;
    AOut.CalcRuptureTime(ok);
    return ok;
}

// Must run before PrepareInversionInput and FillInputList, which read the SMTInput it rebuilds.
bool SignalFile::UpdateSMTInput() { return BuildSMTInput(SMTInput); }

// Copies the usable lines of ASource into AOut and into the 1-based rows of ATable. A line is used
// when its pick and its channel are both active and its lower-case component contains 'z' or 'r'
// ("HHZ" passes). Usable lines beyond MaxInversionLines are counted and reported in one warning.
// Returns the row count; the rupture time's success is not reported.
int SignalFile::FillAddDatas(SMTInputData& AOut, AddDatas& ATable, const SMTInputData& ASource) {
    int n = 0;
    int dropped = 0;
    for (int i = 0; i < ASource.GetCount(); ++i) {
        SMTInputLine line = ASource.GetLine(i);
        if (!line.pickactive || !line.channelactive) continue;
        std::string component = line.component;
        std::transform(component.begin(), component.end(), component.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (component.find('z') == std::string::npos && component.find('r') == std::string::npos) continue;
        if (n == MaxInversionLines) {
            ++dropped;
            continue;
        }
        ++n;
        // A take-off of exactly 90° is moved to 89.75° before conversion to radians.
        const double takeoff = (line.takeoff == 90 ? 89.75 : line.takeoff) * ToRadians;
        ATable.GA[n][3] = std::cos(takeoff);
        // s is the sine of the take-off, so row n holds the ray's direction cosines: a take-off of
        // 60° and an azimuth of 90° give about (0, 0.866, 0.5) in columns 1 to 3.
        const double s = std::sqrt(1 - ATable.GA[n][3] * ATable.GA[n][3]);
        ATable.GA[n][1] = std::cos(line.azimuth * ToRadians) * s;
        ATable.GA[n][2] = std::sin(line.azimuth * ToRadians) * s;
        ATable.U[n] = line.displacement;
        ATable.Names[n] = line.name;
        AOut.AddLine(line);
    }
    ATable.Count = n;
    if (dropped > 0)
        CurrentReporter().Warning("Only " + IntToStr(MaxInversionLines) + " picks can be inverted at once; " +
                                  IntToStr(dropped) + " more usable picks were left out.");
    bool ok = false;
    AOut.CalcRuptureTime(ok);
    return n;
}

int SignalFile::PrepareInversionInput(SMTInputData& AOut, AddDatas& ATable) {
    return FillAddDatas(AOut, ATable, SMTInput);
}

// Builds one list row per line of SMTInput. The pick's active flag becomes the check mark, and an
// inactive channel marks the row as cut. Times are formatted scaled by the pick's duration; the
// result is true in every case.
bool SignalFile::FillInputList(std::vector<InputListRow>& ARows) const {
    ARows.clear();
    for (const SMTInputLine& line : SMTInput.InputData) {
        InputListRow row;
        row.Caption = line.name;
        row.Checked = line.pickactive;
        row.Cut = !line.channelactive;
        row.SubItems = {IntToStr(line.id),
                        line.component,
                        line.marker,
                        FormatSecondsScaled(line.start, line.duration),
                        FormatSecondsScaled(line.end, line.duration),
                        FormatSecondsScaled(line.duration, line.duration),
                        FormatFloat("0.000E+00", line.displacement),
                        FormatFloat("0.0", line.incidence),
                        FormatFloat("0.0", line.azimuth),
                        FormatFloat("0.0", line.takeoff),
                        FormatFloat("0", line.velocity),
                        FormatFloat("0", line.distance)};
        ARows.push_back(std::move(row));
    }
    return true;
}

} // namespace Tavo
