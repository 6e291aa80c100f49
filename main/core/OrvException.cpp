/*
 * Keeps the message as a heap copy that the exception owns: construction and copying duplicate the
 * text, and the destructor frees it. A null text is stored as an empty string, because TextLength
 * counts it as zero.
 */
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
    // Copy first: the new text may be the one held (SetMessage(Message())).
    const unsigned n = TextLength(AMessage);
    char* copy = new char[n + 1];
    // Skipped for an empty text, so memcpy is never given a null source.
    if (n) std::memcpy(copy, AMessage, n);
    copy[n] = '\0';
    ClearMessage();
    FMessage = copy;
}

void OrvException::ClearMessage() {
    delete[] FMessage;
    FMessage = nullptr;
}

} // namespace Orvanda
