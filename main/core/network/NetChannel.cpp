/*
 * Writes one channel as an XML `channel` element: version, id and name attributes, then one
 * parameter child per field, handing the element back to the caller.
 */
#include "main/core/network/NetChannel.h"

namespace Tavo {

NetChannel::NetChannel(const std::string& AName, std::int32_t AIdent, const std::string& AComponent,
                       double AX, double AY, double AZ, double ACoeff, bool AActive, std::int32_t ASampleRate)
    : Name(AName), Ident(AIdent), Component(AComponent), X(AX), Y(AY), Z(AZ), Coeff(ACoeff),
      Active(AActive), SampleRate(ASampleRate) {}

XMLNode NetChannel::WriteXML(XMLExporter& ADoc) const {
    const XMLNode kept = ADoc.CurrentNode;
    const XMLNode channel = XMLAddChild(ADoc, "channel");
    // The version attribute is the fixed text "1.1", whatever the network's NCFVersion field
    // holds.
    XMLAddAttribute(ADoc, "version", "1.1");
    XMLAddAttribute(ADoc, "id", std::to_string(Ident));
    XMLAddAttribute(ADoc, "name", Name);
    // Name and Ident appear twice, as attributes of the element and again as parameters.
    XMLAddTextParam(ADoc, "name", Name);
    XMLAddIntegerParam(ADoc, "id", Ident);
    XMLAddTextParam(ADoc, "component", Component);
    XMLAddFloatParam(ADoc, "x", X);
    XMLAddFloatParam(ADoc, "y", Y);
    XMLAddFloatParam(ADoc, "z", Z);
    XMLAddFloatParam(ADoc, "magnification", Coeff);
    XMLAddBoolParam(ADoc, "active", Active);
    XMLAddIntegerParam(ADoc, "sampling_rate", SampleRate);
    // Putting back the saved cursor is what leaves the document's cursor where the caller had it.
    ADoc.CurrentNode = kept;
    return channel;
}

} // namespace Tavo
