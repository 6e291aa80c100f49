/*
 * Keeps the installed sink and the serial counter as function-local statics, created on first use.
 * Sending moves ownership into the sink; taking a serial returns the counter, then advances it.
 */
#include "main/spectral/SelectionSink.h"

namespace Tavo {

namespace {

SelectionSink& Sink() {
    static SelectionSink sink;
    return sink;
}

std::int32_t& Counter() {
    static std::int32_t counter = 1;
    return counter;
}

} // namespace

SelectionSink SetSelectionSink(SelectionSink ASink) {
    SelectionSink previous = std::move(Sink());
    Sink() = std::move(ASink);
    return previous;
}

void SendToSpectralModule(std::unique_ptr<Selection> ASelection) {
    if (Sink()) Sink()(std::move(ASelection));
}

std::int32_t NextSelectionSerial() { return Counter(); }

std::int32_t TakeSelectionSerial() { return Counter()++; }

} // namespace Tavo
