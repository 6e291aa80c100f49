// The XML forms of a network: the `network` element and a whole network file.
#include "main/core/OrvException.h"
#include "main/core/network/NetFileInfo.h"

namespace Tavo {

XMLNode NetFileInfo::WriteXML(XMLExporter& ADoc) const {
    const XMLNode kept = ADoc.CurrentNode;
    const XMLNode network = XMLAddChild(ADoc, "network");
    XMLAddAttribute(ADoc, "version", "1.0");
    XMLAddAttribute(ADoc, "count", std::to_string(Channels.size()));
    for (const NetChannel& c : Channels) {
        ADoc.CurrentNode = network;
        c.WriteXML(ADoc);
    }
    ADoc.CurrentNode = kept;
    return network;
}

void NetFileInfo::SaveXML(const std::string& AFileName) const {
    XMLExporter doc;
    XMLWriteHeader(doc, "network");
    doc.AddSection("data");
    WriteXML(doc);
    doc.SaveOrThrow(AFileName);
}

} // namespace Tavo
