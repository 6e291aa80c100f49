/*
 * Turns an open seismogram document into the texts of the properties dialog, and writes edited
 * texts back into the document's definition. Filling reads [Info], [Additional] and [Description],
 * falling back to the container's values and the preferences. When the container has station
 * records, filling also rebuilds the document's network from them. Applying parses every number
 * first, then writes the keys and fills in missing per-channel defaults. For containers without
 * station records, applying then loads the chosen network file and copies the recounter
 * coefficients into that network.
 */
#include "main/seismogram/document/SeismogramProperties.h"

#include "main/seismogram/document/SignalFile.h"
#include "main/seismogram/document/PathParts.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/preferences/Preferences.h"

#include <cmath>
#include <sys/stat.h>

namespace Tavo {

namespace {



// Up to three decimals with no trailing zeros: 12.3456 gives "12.346" and 5.0 gives "5".
std::string LocationText(double AValue) { return FormatFloat("0.###", AValue); }

// Either decimal separator is accepted, so "1,5" and "1.5" both give 1.5. A text that parses to
// infinity or NaN is refused too, and the exception names the field through AWhat, so the user
// knows which box to correct.
double NumberOf(const std::string& AText, const char* AWhat) {
    double value = 0;
    if (!TryStrToFloatAnySeparator(AText, value) || !std::isfinite(value))
        throw Orvanda::OrvEConversionError(("Seismogram properties: the " + std::string(AWhat) + " '" +
                                            ShortenedForMessage(AText) + "' " + NumberRefusal(AText) + ".")
                                               .c_str());
    return value;
}

} // namespace

SeismogramPropertiesValues FillSeismogramProperties(SignalFile& ADocument) {
    const Preferences& preferences = CurrentPreferences();
    SeismogramPropertiesValues values;
    const std::string waveform = ADocument.GetFileName();
    const TDateTime date = ADocument.GetDate(), time = ADocument.GetTime();
    values.FileName = FileNameOf(waveform);
    values.FilePath = FolderOf(waveform);
    values.Caption = "Signal properties [" + values.FileName + ", " + DateTimeToStr(date) + " " + TimeToStr(time) + "]";
    values.DateText = FormatDateTime("yyyy:mm:dd", date);
    values.TimeText = FormatDateTime("hh:mm:ss.zzz", time);

    // The container's own location is used only when the preference asks for it and the container
    // has one. Otherwise the [Info] keys are shown, each falling back to the container's value
    // when it is absent.
    if (preferences.Checked("ForceReadLoc") && ADocument.GetLocationExists()) {
        values.LocationFromContainer = true;
        values.X = LocationText(ADocument.GetX());
        values.Y = LocationText(ADocument.GetY());
        values.Z = LocationText(ADocument.GetZ());
    } else {
        values.X = LocationText(ADocument.ReadFloat("Info", "X", ADocument.GetX()));
        values.Y = LocationText(ADocument.ReadFloat("Info", "Y", ADocument.GetY()));
        values.Z = LocationText(ADocument.ReadFloat("Info", "Z", ADocument.GetZ()));
    }
    values.ReversePolarization = ADocument.ReadBool("Info", "ReversePolarization", false);
    values.ModificationDate = ADocument.ReadString("Info", "Date", DateTimeToStr(Now()));
    const std::string defaultOperator = preferences.Text("DefaultOperator");
    values.Operator = ADocument.ReadString("Info", "Operator", defaultOperator);
    values.AmplificationFactor =
        FloatToStr(ADocument.ReadFloat("Additional", "AmplificationFactor", preferences.Number("AmplificationFactor")));
    // When ReadSectionList answers false, the description starts as a single line holding the
    // default operator.
    if (!ADocument.ReadSectionList(values.Description, "Description")) values.Description = {defaultOperator};
    values.NCFFile = ADocument.ReadString("Info", "NCFFile", "-");
    if (ADocument.GetStationInfoExists()) {
        // Filling changes the document here: its network is rebuilt from the station records,
        // which is why apply never loads a network file for such containers.
        ADocument.CreateNetworkFromSignal(preferences.Checked("ChannelDefaultStatus1"),
                                          preferences.Checked("ChannelDefaultStatus2"));
        values.NetworkFromContainer = true;
    }
    return values;
}

bool ApplySeismogramProperties(SignalFile& ADocument, const SeismogramPropertiesValues& AValues,
                               const std::string& ANetworkFolder) {
    const Preferences& preferences = CurrentPreferences();
    // Every number is read before the first key is written, so a wrong one changes nothing.
    const double x = NumberOf(AValues.X, "location X");
    const double y = NumberOf(AValues.Y, "location Y");
    const double z = NumberOf(AValues.Z, "location Z");
    const double factor = NumberOf(AValues.AmplificationFactor, "global amplification factor");
    ADocument.WriteString("Info", "Operator", AValues.Operator);
    ADocument.WriteString("Info", "Date", AValues.ModificationDate);
    ADocument.WriteFloat("Info", "X", x);
    ADocument.WriteFloat("Info", "Y", y);
    ADocument.WriteFloat("Info", "Z", z);
    ADocument.WriteBool("Info", "ReversePolarization", AValues.ReversePolarization);
    ADocument.WriteSectionList(AValues.Description, "Description");
    ADocument.WriteFloat("Additional", "AmplificationFactor", factor);

    const bool stations = ADocument.GetStationInfoExists();
    // Without station records, every channel is judged by presence alone. With them, Status1
    // chooses presence, else Status2 chooses activity, else a channel must both exist and be
    // active.
    const bool byPresence = !stations || preferences.Checked("ChannelDefaultStatus1");
    const bool byActivity = preferences.Checked("ChannelDefaultStatus2");
    const unsigned count = ADocument.GetChannelCount();
    for (unsigned channel = 0; channel < count; ++channel) {
        // Only channels that have no Checked or Polarity value get a default, so choices already
        // stored survive each apply.
        if (!ADocument.ChannelValueExists(channel, "Checked")) {
            const bool exists = ADocument.GetChannelExists(channel);
            const bool active = ADocument.GetChannelActive(channel);
            ADocument.WriteChannelBool(channel, "Checked", byPresence ? exists : byActivity ? active : exists && active);
        }
        if (!ADocument.ChannelValueExists(channel, "Polarity")) ADocument.WriteChannelInt(channel, "Polarity", 1);
    }

    // ZakresPomiarowy is scaled by one thousandth before it reaches the container, so the default
    // 5000 becomes a range of about 5.
    if (ADocument.GetFileType().find("ZEZI") != std::string::npos)
        ADocument.GetContainer()->SetVoltageRange(ADocument.ReadInteger("Info", "ZakresPomiarowy", 5000) *
                                                  static_cast<double>(0.001f));

    // Containers with station records answer true here without looking at the network, whose
    // content was set during fill.
    if (stations) return true;

    // The existence check comes first, so a missing file and an unreadable one give different
    // messages. The [Info] keys above are already written when either of them throws, while
    // NCFFile is stored only after a successful load.
    if (!AValues.NCFFile.empty() && AValues.NCFFile != "-") {
        const std::string path = JoinPlainFileName(ANetworkFolder, AValues.NCFFile);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            throw Orvanda::OrvEIOError(("Network configuration file " + path + " does not exist.").c_str());
        NetFileInfo network;
        if (!network.Load(path))
            throw Orvanda::OrvEIOError(("Network configuration file " + path + " cannot be read: " + network.ErrorText).c_str());
        ADocument.GetNetwork() = network;
        ADocument.WriteString("Info", "NCFFile", AValues.NCFFile);
    }

    NetFileInfo& network = ADocument.GetNetwork();
    // Recounter values go to network channels by ident, so channel index 0 feeds ident 1. Channels
    // the network lacks are skipped.
    if (ADocument.GetContainer()->GetRecounterExists())
        for (unsigned channel = 0; channel < count; ++channel) {
            const std::int32_t ident = static_cast<std::int32_t>(channel + 1);
            if (network.ChannelExists(ident)) network.GetChannel(ident).Coeff = ADocument.GetRecounter(channel);
        }
    // An empty or "-" name leaves whatever network the document already had, so the answer
    // reflects that network.
    return network.GetCount() > 0;
}

} // namespace Tavo
