/*
 * Answers questions about the network's channels either by ident, scanning the list from row 0, or
 * by row index; missing channels and rows throw OrvEOutOfRange through one shared helper, except
 * for the few ident queries that answer 0, false or -1. The X and Y getters and GetDistance read
 * the process-wide ReverseOrientation flag on every call, while the reference getters return the
 * stored fields. Editing appends or erases entries of Channels, so a row number taken before a
 * delete may point elsewhere afterwards.
 */
#include "main/core/network/NetFileInfo.h"

#include "main/core/OrvException.h"

#include <cmath>
#include <string>

namespace Tavo {

// Starts true, so until the preferences change it every X getter answers the stored Y and every Y
// getter the stored X.
bool ReverseOrientation = true;

namespace {

// Builds the documented message, e.g. "NetFileInfo::GetChannelX(): Channel does not exist."
[[noreturn]] void ThrowMissing(const char* AMethod, const char* AWhat) {
    const std::string text = std::string("NetFileInfo::") + AMethod + "(): " + AWhat + " does not exist.";
    throw Orvanda::OrvEOutOfRange(text.c_str());
}

} // namespace

void NetFileInfo::Assign(const NetFileInfo& AOther) {
    if (this == &AOther) return;
    Operator = AOther.Operator;
    CreationDate = AOther.CreationDate;
    Description = AOther.Description;
    Channels = AOther.Channels;
}

// Linear scan; with duplicate idents the earliest row wins, and every ident getter inherits that.
const NetChannel* NetFileInfo::FindIdent(std::int32_t AIdent) const {
    for (const NetChannel& c : Channels)
        if (c.Ident == AIdent) return &c;
    return nullptr;
}

const NetChannel& NetFileInfo::ChannelForIdent(std::int32_t AIdent, const char* AMethod) const {
    const NetChannel* c = FindIdent(AIdent);
    if (!c) ThrowMissing(AMethod, "Channel");
    return *c;
}

const NetChannel& NetFileInfo::ChannelForRow(int ARow, const char* AMethod) const {
    // Valid rows are 0..count-1; in an empty network every row throws.
    if (ARow < 0 || ARow >= GetCount()) ThrowMissing(AMethod, "Row");
    return Channels[static_cast<std::size_t>(ARow)];
}

std::string NetFileInfo::GetChannelName(std::int32_t AIdent) const {
    return ChannelForIdent(AIdent, "GetChannelName").Name;
}
std::string NetFileInfo::GetChannelComponent(std::int32_t AIdent) const {
    return ChannelForIdent(AIdent, "GetChannelComponent").Component;
}
std::int32_t NetFileInfo::GetChannelIdent(std::int32_t AIdent) const {
    return ChannelForIdent(AIdent, "GetChannelIdent").Ident;
}
double NetFileInfo::GetChannelX(std::int32_t AIdent) const {
    const NetChannel& c = ChannelForIdent(AIdent, "GetChannelX");
    // With ReverseOrientation set, a channel stored as X=10, Y=20 reports X 20 here and Y 10
    // below.
    return ReverseOrientation ? c.Y : c.X;
}
double NetFileInfo::GetChannelY(std::int32_t AIdent) const {
    const NetChannel& c = ChannelForIdent(AIdent, "GetChannelY");
    return ReverseOrientation ? c.X : c.Y;
}
double NetFileInfo::GetChannelZ(std::int32_t AIdent) const { return ChannelForIdent(AIdent, "GetChannelZ").Z; }
bool NetFileInfo::GetChannelActive(std::int32_t AIdent) const {
    return ChannelForIdent(AIdent, "GetChannelActive").Active;
}
NetChannel& NetFileInfo::GetChannel(std::int32_t AIdent) {
    // Reuses the const lookup and drops const from the result; this overload runs on a non-const
    // object, so the reference may change the stored channel.
    return const_cast<NetChannel&>(ChannelForIdent(AIdent, "GetChannel"));
}
const NetChannel& NetFileInfo::GetChannel(std::int32_t AIdent) const { return ChannelForIdent(AIdent, "GetChannel"); }

bool NetFileInfo::ChannelExists(std::int32_t AIdent) const { return FindIdent(AIdent) != nullptr; }
// Unlike the getters above, a missing ident answers 0 here instead of throwing.
double NetFileInfo::GetChannelCoeff(std::int32_t AIdent) const {
    const NetChannel* c = FindIdent(AIdent);
    return c ? c->Coeff : 0.0;
}
std::int32_t NetFileInfo::GetChannelSampleRate(std::int32_t AIdent) const {
    const NetChannel* c = FindIdent(AIdent);
    return c ? c->SampleRate : 0;
}
int NetFileInfo::GetRowByIdent(std::int32_t AIdent) const {
    for (int row = 0; row < GetCount(); ++row)
        if (Channels[static_cast<std::size_t>(row)].Ident == AIdent) return row;
    return -1;
}

NetChannel& NetFileInfo::GetChannelByRow(int ARow) {
    return const_cast<NetChannel&>(ChannelForRow(ARow, "GetChannelByRow"));
}
const NetChannel& NetFileInfo::GetChannelByRow(int ARow) const { return ChannelForRow(ARow, "GetChannelByRow"); }
std::int32_t NetFileInfo::GetIdentByRow(int ARow) const { return ChannelForRow(ARow, "GetIdentByRow").Ident; }
std::string NetFileInfo::GetNameByRow(int ARow) const { return ChannelForRow(ARow, "GetNameByRow").Name; }
std::string NetFileInfo::GetComponentByRow(int ARow) const {
    return ChannelForRow(ARow, "GetComponentByRow").Component;
}
double NetFileInfo::GetXByRow(int ARow) const {
    const NetChannel& c = ChannelForRow(ARow, "GetXByRow");
    return ReverseOrientation ? c.Y : c.X;
}
double NetFileInfo::GetYByRow(int ARow) const {
    const NetChannel& c = ChannelForRow(ARow, "GetYByRow");
    return ReverseOrientation ? c.X : c.Y;
}
double NetFileInfo::GetZByRow(int ARow) const { return ChannelForRow(ARow, "GetZByRow").Z; }
bool NetFileInfo::GetActiveByRow(int ARow) const { return ChannelForRow(ARow, "GetActiveByRow").Active; }
double NetFileInfo::GetCoeffByRow(int ARow) const { return ChannelForRow(ARow, "GetCoeffByRow").Coeff; }
std::int32_t NetFileInfo::GetSampleRateByRow(int ARow) const {
    return ChannelForRow(ARow, "GetSampleRateByRow").SampleRate;
}

int NetFileInfo::GetRowByName(const std::string& AName) const {
    for (int row = 0; row < GetCount(); ++row)
        if (Channels[static_cast<std::size_t>(row)].Name == AName) return row;
    return -1;
}

// No duplicate check: a channel with an ident already present is appended anyway, yet ident
// lookups keep finding the earlier one.
bool NetFileInfo::AddChannel(const std::string& AName, std::int32_t AIdent, const std::string& AComponent,
                             double AX, double AY, double AZ, double ACoeff, bool AActive,
                             std::int32_t ASampleRate) {
    Channels.emplace_back(AName, AIdent, AComponent, AX, AY, AZ, ACoeff, AActive, ASampleRate);
    return true;
}

// Erases only the first row holding the ident; later rows move up by one.
bool NetFileInfo::DeleteChannel(std::int32_t AIdent) {
    const int row = GetRowByIdent(AIdent);
    if (row < 0) return false;
    Channels.erase(Channels.begin() + row);
    return true;
}

// Counts up from 1 while the ident is taken: idents 1, 2 and 4 give 3, an empty network gives 1,
// and zero or negative idents never block a candidate.
std::int32_t NetFileInfo::GetFreeIdent() const {
    std::int32_t candidate = 1;
    for (bool taken = true; taken;) {
        taken = ChannelExists(candidate);
        if (taken) ++candidate;
    }
    return candidate;
}

void NetFileInfo::GetIdents(std::vector<unsigned>& AIdents) const {
    for (const NetChannel& c : Channels) AIdents.push_back(static_cast<unsigned>(c.Ident));
}

bool NetFileInfo::GetDistance(std::int32_t AIdent, double AX, double AY, double AZ, double& ADistance,
                              bool AHorizontalOnly) const {
    const int row = GetRowByIdent(AIdent);
    if (row < 0) return false;
    // The point's X and Y are exchanged under the same flag as GetXByRow and GetYByRow, so both
    // sides share one frame and the flag never changes the result: stored X=10, Y=20 and point
    // (13, 24) give a distance of 5 either way.
    const double x = ReverseOrientation ? AY : AX;
    const double y = ReverseOrientation ? AX : AY;
    const double dx = GetXByRow(row) - x;
    const double dy = GetYByRow(row) - y;
    const double dz = AHorizontalOnly ? 0.0 : GetZByRow(row) - AZ;
    ADistance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return true;
}

// Free-function forms of the row getters; a missing row throws the same OrvEOutOfRange.
std::string GetChannelNameByRow(const NetFileInfo& ANetwork, int ARow) { return ANetwork.GetNameByRow(ARow); }

std::int32_t GetChannelIdentByRow(const NetFileInfo& ANetwork, int ARow) { return ANetwork.GetIdentByRow(ARow); }

} // namespace Tavo
