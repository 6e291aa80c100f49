#include "main/core/OrvException.h"

#include <cstring>

namespace Orvanda {

OrvException::OrvException(const char* AMessage) { SetMessage(AMessage); }

OrvException::OrvException(const OrvException& AOther) { SetMessage(AOther.FMessage); }

OrvException::~OrvException() { ClearMessage(); }

unsigned OrvException::TextLength(const char* AText) {
    unsigned n = 0;
    if (AText)
        while (AText[n] != '\0') ++n;
    return n;
}

void OrvException::SetMessage(const char* AMessage) {
    ClearMessage();
    const unsigned n = TextLength(AMessage);
    FMessage = new char[n + 1];
    if (n) std::memcpy(FMessage, AMessage, n);
    FMessage[n] = '\0';
}

void OrvException::ClearMessage() {
    delete[] FMessage;
    FMessage = nullptr;
}

} // namespace Orvanda
