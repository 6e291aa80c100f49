#include "main/seismogram/document/SendablePairs.h"

#include "main/core/OrvException.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"
#include "main/seismogram/document/SignalFile.h"

namespace Tavo {

namespace {

double NumberOf(const std::string& AText) {
    double value = 0;
    return TryStrToFloatAnySeparator(AText, value) ? value : 0.0;
}

} // namespace

std::vector<SendablePair> ListSendablePairs(const SignalFile& ADocument) {
    std::vector<SendablePair> pairs;
    const MarkerBaseClass* markers = ADocument.MarkerDefinitions();
    if (!markers) return pairs;
    const unsigned last = ADocument.GetMaxChannel();
    for (unsigned channel = 0; channel <= last; ++channel) {
        const std::string format = ADocument.GetTimeFormat(channel);
        for (const std::string& name : ADocument.ReadMarkerNames(channel)) {
            MarkerDescription start, end;
            if (!markers->GetByName(name, &start) || !markers->GetRelated(name, &end, true)) continue;
            if (!end.Active || !start.Active || start.SMTInversion) continue;
            SendablePair pair;
            pair.Channel = channel;
            try {
                ADocument.GetMarkerPair(channel, name, end.Name, pair.Start, pair.End);
            } catch (const Orvanda::OrvException&) {
                continue; // a time that is no number is no usable pair
            }
            if (!(pair.Start > 0 && pair.End > 0 && pair.End - pair.Start > 0)) continue;
            pair.StartName = name;
            pair.EndName = end.Name;
            pair.WaveTypeText = GetWaveTypeText(start);
            pair.Texts = {IntToStr(channel + 1),
                          pair.StartName,
                          pair.EndName,
                          pair.WaveTypeText,
                          FormatFloat(format, pair.Start),
                          FormatFloat(format, pair.End),
                          FormatFloat(format, pair.End - pair.Start)};
            pairs.push_back(std::move(pair));
        }
    }
    return pairs;
}

bool SendablePairTextLess(int AColumn, const std::string& A, const std::string& B) {
    if (AColumn >= 1 && AColumn <= 3) return FoldCase(A) < FoldCase(B);
    return NumberOf(A) < NumberOf(B);
}

} // namespace Tavo
