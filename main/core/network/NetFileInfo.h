#pragma once
// The network configuration: a small header and the channels in row order. Rows are positions
// in the list (0-based); idents are the channels' own numbers, looked up from row 0 (the first
// row with the ident wins). Stored forms: the .ncf file, the network sections of a solution
// file, XML, a text export, and the import of the older program's .net file.
#include "main/core/network/NetChannel.h"
#include "main/core/xml/XMLExporter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

class IniFile;

// Process-wide: while set, the X and Y getters exchange the stored X and Y. Starts true; the
// preferences set it. Stored fields, files and the channel reference getters never exchange.
extern bool ReverseOrientation;

// The most channels a network file may declare (row prefixes stay within four digits).
constexpr std::int32_t NetMaxStations = 9999;

class NetFileInfo {
public:
    NetFileInfo() = default;

    // Copies Operator, CreationDate, Description and the channels; NCFVersion and ById stay.
    void Assign(const NetFileInfo& AOther);

    // ---- by ident (OrvEOutOfRange "NetFileInfo::<name>(): Channel does not exist.") --------
    std::string GetChannelName(std::int32_t AIdent) const;
    std::string GetChannelComponent(std::int32_t AIdent) const;
    std::int32_t GetChannelIdent(std::int32_t AIdent) const;
    double GetChannelX(std::int32_t AIdent) const;
    double GetChannelY(std::int32_t AIdent) const;
    double GetChannelZ(std::int32_t AIdent) const;
    bool GetChannelActive(std::int32_t AIdent) const;
    NetChannel& GetChannel(std::int32_t AIdent);
    const NetChannel& GetChannel(std::int32_t AIdent) const;
    // These answer false, 0 or -1 when no channel has the ident.
    bool ChannelExists(std::int32_t AIdent) const;
    double GetChannelCoeff(std::int32_t AIdent) const;
    std::int32_t GetChannelSampleRate(std::int32_t AIdent) const;
    int GetRowByIdent(std::int32_t AIdent) const;

    // ---- by row (OrvEOutOfRange "NetFileInfo::<name>(): Row does not exist." outside 0..count-1)
    NetChannel& GetChannelByRow(int ARow);
    const NetChannel& GetChannelByRow(int ARow) const;
    std::int32_t GetIdentByRow(int ARow) const;
    std::string GetNameByRow(int ARow) const;
    std::string GetComponentByRow(int ARow) const;
    double GetXByRow(int ARow) const;
    double GetYByRow(int ARow) const;
    double GetZByRow(int ARow) const;
    bool GetActiveByRow(int ARow) const;
    double GetCoeffByRow(int ARow) const;
    std::int32_t GetSampleRateByRow(int ARow) const;
    // First row whose name equals the text exactly; -1 when none.
    int GetRowByName(const std::string& AName) const;

    // ---- editing ------------------------------------------------------------------------------
    int GetCount() const { return static_cast<int>(Channels.size()); }
    bool AddChannel(const std::string& AName, std::int32_t AIdent, const std::string& AComponent, double AX,
                    double AY, double AZ, double ACoeff, bool AActive, std::int32_t ASampleRate);
    bool DeleteChannel(std::int32_t AIdent);
    // Smallest positive ident that no channel holds.
    std::int32_t GetFreeIdent() const;
    // Removes the channels; the header stays.
    void Clear() { Channels.clear(); }
    // Appends every ident in row order (the list is not emptied first).
    void GetIdents(std::vector<unsigned>& AIdents) const;
    // Distance from the channel's station to the point (Z of both ignored when AHorizontalOnly);
    // false, ADistance untouched, when no channel has the ident.
    bool GetDistance(std::int32_t AIdent, double AX, double AY, double AZ, double& ADistance,
                     bool AHorizontalOnly) const;

    // Rebuilds the network from a loaded signal container: one channel per container channel,
    // ident = index + 1. AExistsOnly / AActiveOnly choose the Active flag (exists, active, or
    // both). False when the container raised; what was built before stays.
    template <class TSignal>
    bool CreateFromSignal(TSignal& ASignal, bool AExistsOnly, bool AActiveOnly);

    // ---- stored forms ------------------------------------------------------------------------
    // Reads an .ncf file (a missing file is an empty network). False, with ErrorText set, when
    // the file cannot be read, declares an impossible number of stations, lacks a declared
    // channel's keys, or holds a coordinate that is not a number.
    bool Load(const std::string& AFileName);
    // Writes an .ncf file, keeping the keys of an existing file that it does not write itself.
    // The file is replaced only when completely written; failures throw OrvEIOError.
    void Save(const std::string& AFileName) const;
    // The NetInfo and Chnl000.. sections of a solution file; exceptions pass to the caller.
    void ReadIni(const IniFile& AIni);
    void WriteIni(IniFile& AIni) const;
    // The `network` element under the document's cursor (cursor unchanged).
    XMLNode WriteXML(XMLExporter& ADoc) const;
    // A whole network XML file; OrvEIOError when it cannot be written.
    void SaveXML(const std::string& AFileName) const;
    // One line per channel joined by ASeparator; false with AErrorText on failure.
    bool ExportText(const std::string& AFileName, const std::string& ASeparator, std::string& AErrorText) const;

    std::string Operator;
    std::string CreationDate;
    std::string Description;
    std::string NCFVersion = "1.1";
    bool ById = true;
    std::vector<NetChannel> Channels;
    // Why the last Load failed.
    std::string ErrorText;

private:
    void BeginCreateFromSignal();
    const NetChannel* FindIdent(std::int32_t AIdent) const;
    const NetChannel& ChannelForIdent(std::int32_t AIdent, const char* AMethod) const;
    const NetChannel& ChannelForRow(int ARow, const char* AMethod) const;
};

// The name and ident of the channel at a row (OrvEOutOfRange when there is no such row).
std::string GetChannelNameByRow(const NetFileInfo& ANetwork, int ARow);
std::int32_t GetChannelIdentByRow(const NetFileInfo& ANetwork, int ARow);

// Converts a network file of the older moment tensor program (.net: seven header integers,
// then eight tokens per station) into an .ncf file. False on any failure; the destination is
// then left as it was, and AError, when given, says why.
bool ConvertNetFile(const std::string& ASource, const std::string& ADestination, const std::string& AOperator,
                    std::string* AError = nullptr);

template <class TSignal>
bool NetFileInfo::CreateFromSignal(TSignal& ASignal, bool AExistsOnly, bool AActiveOnly) {
    try {
        BeginCreateFromSignal();
        const unsigned count = ASignal.GetChannelCount();
        for (unsigned i = 0; i < count; ++i) {
            const auto* station = ASignal.GetStationInfo(i);
            const bool exists = ASignal.GetChannelExists(i);
            const bool active = AExistsOnly ? exists : AActiveOnly ? ASignal.GetChannelActive(i)
                                                                    : exists && ASignal.GetChannelActive(i);
            const double coeff = ASignal.GetRecounter(i);
            AddChannel(station->Name, static_cast<std::int32_t>(i + 1), station->Component, station->X, station->Y,
                       station->Z, coeff, active, static_cast<std::int32_t>(station->SamplingRate));
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Tavo
