// The INI forms of a network: the .ncf file and the network sections of a solution file, and
// the plain text export.
#include "main/core/BuildInfo.h"
#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace Tavo {

namespace {

// Section and key names of the two INI forms.
struct IniLayout {
    const char* Info;                  // header section
    const char* TextDefault;           // what a missing CreationDate or Description reads as
    const char* NameDefault;           // what a missing channel name reads as
    bool CoefficientFallback;          // an inactive channel with Coefficient <> 0 reads as active
    bool ChannelPerSection;            // Chnl000 sections (solution file) or NetData keys (.ncf)
};

// The .ncf form: header in [Info], each row as CHnnn-prefixed keys in [NetData], missing texts
// read as empty, and the Coefficient fallback applies.
const IniLayout KNcfLayout{"Info", "", "", true, false};
// The solution-file form: header in [NetInfo], one [Chnlnnn] section per row with plain keys,
// missing texts and names read as "0", no Coefficient fallback.
const IniLayout KSolutionLayout{"NetInfo", "0", "0", false, true};

const char* const KNetData = "NetData";
// Every key a row may hold, the older Coefficient included; RowPresent accepts a row when any one
// of them exists.
const char* const KChannelKeys[] = {"Name", "Ident", "Sklad", "X", "Y", "Z", "Coeff", "Active", "SampleRate",
                                    "Coefficient"};

// Zero-padded to at least three digits: 5 gives "005", 1234 gives "1234".
std::string RowNumber(int ARow) { return FormatFloat("000", ARow); }

// Where the keys of one channel row live: a section and a key prefix.
struct RowPlace {
    std::string Section;
    std::string Prefix;
    std::string Key(const char* AName) const { return Prefix + AName; }
};

// Row 3 lands in section Chnl003 with key "X" for a solution file, and in NetData with key
// "CH003X" for an .ncf file.
RowPlace PlaceOfRow(const IniLayout& ALayout, int ARow) {
    if (ALayout.ChannelPerSection) return {"Chnl" + RowNumber(ARow), ""};
    return {KNetData, "CH" + RowNumber(ARow)};
}

// One key is enough, so a row holding only a Name still loads, with every other field at its
// default.
bool RowPresent(const IniFile& AIni, const RowPlace& APlace) {
    for (const char* key : KChannelKeys)
        if (AIni.ValueExists(APlace.Section, APlace.Key(key))) return true;
    return false;
}

// A missing key reads as "0.0", that is 0; text that is not a number is rethrown as a conversion
// error naming the place, such as NetData/CH003X.
double ReadReal(const IniFile& AIni, const RowPlace& APlace, const char* AKey) {
    const std::string text = AIni.ReadString(APlace.Section, APlace.Key(AKey), "0.0");
    try {
        return StrToFloatAnySeparator(text);
    } catch (const Orvanda::OrvException&) {
        const std::string message = "The value \"" + ShortenedForMessage(text) + "\" of " + APlace.Section + "/" +
                                    APlace.Key(AKey) + " " + NumberRefusal(text) + ".";
        throw Orvanda::OrvEConversionError(message.c_str());
    }
}

// Shared reader of both INI forms: header, then every declared row, which must be present.
void ReadNetwork(NetFileInfo& ANet, const IniFile& AIni, const IniLayout& ALayout) {
    const int stations = AIni.ReadInteger(ALayout.Info, "Stations", 0);
    ANet.Operator = AIni.ReadString(ALayout.Info, "Operator", "");
    ANet.CreationDate = AIni.ReadString(ALayout.Info, "CreationDate", ALayout.TextDefault);
    ANet.Description = AIni.ReadString(ALayout.Info, "Description", ALayout.TextDefault);
    // Without an NCFVersion key the file counts as version 1.0 and ById is forced to true,
    // whatever a ById key says.
    if (AIni.ValueExists(ALayout.Info, "NCFVersion")) {
        ANet.NCFVersion = AIni.ReadString(ALayout.Info, "NCFVersion", "");
        ANet.ById = AIni.ReadBool(ALayout.Info, "ById", true);
    } else {
        ANet.NCFVersion = "1.0";
        ANet.ById = true;
    }
    // Channels are emptied before any check, so after a throw the header fields hold the new
    // values and Channels only the rows read before the failing one.
    ANet.Channels.clear();
    if (stations < 0 || stations > NetMaxStations) {
        const std::string message = "The network declares " + std::to_string(stations) +
                                    " stations; between 0 and " + std::to_string(NetMaxStations) + " are possible.";
        throw Orvanda::OrvEOutOfRange(message.c_str());
    }
    // The header's SampleRate is the default for rows without their own.
    const int defaultRate = AIni.ReadInteger(ALayout.Info, "SampleRate", 0);
    for (int row = 0; row < stations; ++row) {
        const RowPlace place = PlaceOfRow(ALayout, row);
        // Rows are looked up by position from 000 up to Stations - 1; one gap in that numbering
        // fails the whole read even when later rows exist.
        if (!RowPresent(AIni, place)) {
            const std::string message = "The network declares " + std::to_string(stations) +
                                        " stations but channel " + place.Section + "/" + place.Prefix +
                                        " is missing.";
            throw Orvanda::OrvEWrongOperation(message.c_str());
        }
        NetChannel c;
        c.Active = AIni.ReadBool(place.Section, place.Key("Active"), false);
        // Only in the .ncf form: Active=0 with Coefficient=3 reads as active; with neither key the
        // channel is inactive.
        if (!c.Active && ALayout.CoefficientFallback)
            c.Active = AIni.ReadInteger(place.Section, place.Key("Coefficient"), 0) != 0;
        c.SampleRate = AIni.ReadInteger(place.Section, place.Key("SampleRate"), defaultRate);
        c.Coeff = ReadReal(AIni, place, "Coeff");
        c.Z = ReadReal(AIni, place, "Z");
        c.Y = ReadReal(AIni, place, "Y");
        c.X = ReadReal(AIni, place, "X");
        c.Component = AIni.ReadString(place.Section, place.Key("Sklad"), "");
        c.Ident = AIni.ReadInteger(place.Section, place.Key("Ident"), 0);
        c.Name = AIni.ReadString(place.Section, place.Key("Name"), ALayout.NameDefault);
        ANet.Channels.push_back(std::move(c));
    }
}

void WriteNetwork(const NetFileInfo& ANet, IniFile& AIni, const IniLayout& ALayout) {
    // Stations comes from the channel count, so the reader later expects exactly rows 0..count-1;
    // keys of higher rows are not touched here and the reader never looks at them.
    AIni.WriteInteger(ALayout.Info, "Stations", ANet.GetCount());
    AIni.WriteString(ALayout.Info, "Operator", ANet.Operator);
    AIni.WriteString(ALayout.Info, "CreationDate", ANet.CreationDate);
    AIni.WriteString(ALayout.Info, "Description", ANet.Description);
    AIni.WriteString(ALayout.Info, "NCFVersion", ANet.NCFVersion);
    AIni.WriteBool(ALayout.Info, "ById", ANet.ById);
    for (int row = 0; row < ANet.GetCount(); ++row) {
        const NetChannel& c = ANet.Channels[static_cast<std::size_t>(row)];
        const RowPlace place = PlaceOfRow(ALayout, row);
        AIni.WriteString(place.Section, place.Key("Name"), c.Name);
        AIni.WriteInteger(place.Section, place.Key("Ident"), c.Ident);
        AIni.WriteString(place.Section, place.Key("Sklad"), c.Component);
        // X and Y are written as stored, never exchanged by ReverseOrientation.
        AIni.WriteFloat(place.Section, place.Key("X"), c.X);
        AIni.WriteFloat(place.Section, place.Key("Y"), c.Y);
        AIni.WriteFloat(place.Section, place.Key("Z"), c.Z);
        AIni.WriteFloat(place.Section, place.Key("Coeff"), c.Coeff);
        AIni.WriteBool(place.Section, place.Key("Active"), c.Active);
        AIni.WriteInteger(place.Section, place.Key("SampleRate"), c.SampleRate);
        // An older file's Coefficient key would make a channel saved inactive load as active.
        if (ALayout.CoefficientFallback) AIni.DeleteKey(place.Section, place.Key("Coefficient"));
    }
}

} // namespace

bool NetFileInfo::Load(const std::string& AFileName) {
    ErrorText.clear();
    try {
        const IniFile ini(AFileName, IniEncoding::Windows1250);
        std::error_code ec;
        // The error_code form of exists does not throw; a file that does not exist passes this
        // check and reads as an empty network, while an existing file without [Info] is refused.
        if (std::filesystem::exists(AFileName, ec) && !ini.SectionExists(KNcfLayout.Info))
            throw Orvanda::OrvEWrongOperation("The file has no [Info] section; it is not a network configuration file.");
        ReadNetwork(*this, ini, KNcfLayout);
        return true;
    } catch (const Orvanda::OrvException& e) {
        ErrorText = "Cannot load the network configuration " + AFileName + ": " + e.Message();
    } catch (const std::exception& e) {
        ErrorText = "Cannot load the network configuration " + AFileName + ": " + e.what();
    }
    return false;
}

void NetFileInfo::Save(const std::string& AFileName) const {
    IniFile ini(AFileName, IniEncoding::Windows1250);
    WriteNetwork(*this, ini, KNcfLayout);
    // Errors from building or updating the file are not caught here; they reach the caller.
    ini.UpdateFile();
}

void NetFileInfo::ReadIni(const IniFile& AIni) { ReadNetwork(*this, AIni, KSolutionLayout); }

void NetFileInfo::WriteIni(IniFile& AIni) const { WriteNetwork(*this, AIni, KSolutionLayout); }

// Active is written as "+" or "-"; with separator ";" each line reads
// Name;Ident;Component;X;Y;Z;Coeff;+ and ends with CR LF.
bool NetFileInfo::ExportText(const std::string& AFileName, const std::string& ASeparator,
                             std::string& AErrorText) const {
    try {
        std::string text;
        for (const NetChannel& c : Channels) {
            const std::string items[] = {c.Name, std::to_string(c.Ident), c.Component, FloatToStr(c.X),
                                         FloatToStr(c.Y), FloatToStr(c.Z), FloatToStr(c.Coeff),
                                         c.Active ? "+" : "-"};
            for (std::size_t i = 0; i < std::size(items); ++i) {
                if (i) text += ASeparator;
                text += items[i];
            }
            text += "\r\n";
        }
        // The whole text is built before this single write, so a failure while formatting never
        // reaches the file.
        WriteFileAtomically(AFileName, EncodeFileText(text));
        return true;
    } catch (const Orvanda::OrvException& e) {
        AErrorText = "Error occured while exporting file " + AFileName + " {" + e.Message() + "}.";
    }
    return false;
}

// Resets the header and empties the channels before CreateFromSignal's loop; NCFVersion and ById
// keep their values.
void NetFileInfo::BeginCreateFromSignal() {
    const TDateTime now = Now();
    Operator = BuildInfo::Generator;
    CreationDate = DateToStr(now) + " " + TimeToStr(now);
    Description = "Created automatically";
    Channels.clear();
}

} // namespace Tavo
