/*
 * Lists the marker windows of a document that can be sent on, and builds the warning for when
 * there are none. ListSendablePairs walks each channel's marker names and keeps the names whose
 * definition passes SendableStart. For each one it reads both times through
 * SignalFile::GetMarkerPair and builds a row of texts. SendableMarkerPairs runs the same
 * definition test over the definitions alone, with no document, and NoSendablePairWarning turns
 * that list into the message.
 */
#include "main/seismogram/document/SendablePairs.h"

#include "main/core/OrvException.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TextCodec.h"
#include "main/seismogram/document/SignalFile.h"

namespace Tavo {

namespace {

// A text that does not parse counts as 0, so sorting puts it among zero values instead of failing.
double NumberOf(const std::string& AText) {
    double value = 0;
    return TryStrToFloatAnySeparator(AText, value) ? value : 0.0;
}

// A start marker with the definitions that make a window sendable: both active, the start not one of
// the inversion's picks, and an end related to it.
bool SendableStart(const MarkerBaseClass& AMarkers, const std::string& AName, MarkerDescription& AStart,
                   MarkerDescription& AEnd) {
    // Both lookups must succeed: GetByName fills the start definition, and GetRelated, with true,
    // fills the end definition related to it.
    if (!AMarkers.GetByName(AName, &AStart) || !AMarkers.GetRelated(AName, &AEnd, true)) return false;
    return AEnd.Active && AStart.Active && !AStart.SMTInversion;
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
            if (!SendableStart(*markers, name, start, end)) continue;
            SendablePair pair;
            pair.Channel = channel;
            try {
                ADocument.GetMarkerPair(channel, name, end.Name, pair.Start, pair.End);
            } catch (const Orvanda::OrvException&) {
                continue; // a time that is no number is no usable pair
            }
            // GetMarkerPair gives -1 for an unset marker, so this drops pairs with a marker unset
            // or at 0, and pairs whose end is not after the start; for example, start 1.2 and end
            // 1.2 give a duration of 0 and no row.
            if (!(pair.Start > 0 && pair.End > 0 && pair.End - pair.Start > 0)) continue;
            pair.StartName = name;
            pair.EndName = end.Name;
            pair.WaveTypeText = GetWaveTypeText(start);
            // The first text is the channel ident, index + 1, so channel 0 shows as "1".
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

std::vector<std::string> SendableMarkerPairs(const MarkerBaseClass* AMarkers) {
    std::vector<std::string> pairs;
    if (!AMarkers) return pairs;
    for (int i = 0; i < AMarkers->GetCount(); ++i) {
        MarkerDescription start, end;
        if (SendableStart(*AMarkers, AMarkers->Get(i).Name, start, end)) pairs.push_back(start.Name + " - " + end.Name);
    }
    return pairs;
}

std::string NoSendablePairWarning(const MarkerBaseClass* AMarkers) {
    const std::vector<std::string> pairs = SendableMarkerPairs(AMarkers);
    std::string text = "There is no active selection. ";
    if (pairs.empty())
        return text + "No marker definition pairs an active start marker, not picked for the moment tensor "
                      "inversion, with an active end marker: define such a pair on the Markers page of the "
                      "preferences, then set both markers on a channel.";
    text += "A selection is the window between the start and the end marker of a pair, both set on one "
            "channel with the end after the start. Pairs: ";
    // The separator goes in only after the first entry, giving for example "A - B, C - D".
    for (std::size_t i = 0; i < pairs.size(); ++i) text += (i ? ", " : "") + pairs[i];
    return text + ".";
}

bool SendablePairTextLess(int AColumn, const std::string& A, const std::string& B) {
    // Columns 1 to 3 compare case-folded text; every other column compares numbers, so channel "9"
    // sorts before "10" although the text "10" is smaller.
    if (AColumn >= 1 && AColumn <= 3) return FoldCase(A) < FoldCase(B);
    return NumberOf(A) < NumberOf(B);
}

} // namespace Tavo
