// The job's own copy of the network configuration in the solution file, the XML export and copies.
#include "main/engine/SMTThreadStruct.h"

namespace Tavo {

void SMTThreadStruct::AssignNetwork(const SMTThreadStruct&) {}
void SMTThreadStruct::WriteNetworkIni(IniFile&) const {}
void SMTThreadStruct::ReadNetworkIni(const IniFile&) {}
void SMTThreadStruct::WriteNetworkXML(XMLExporter&) const {}

} // namespace Tavo
