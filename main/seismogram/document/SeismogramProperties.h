#pragma once
// The headless half of the seismogram properties dialog: what the dialog shows of a document
// (fill) and what it writes back (apply). The dialog copies these values into its controls and
// back; tools apply them without a dialog. Preferences are read at the moment of use.
#include <string>
#include <vector>

namespace Tavo {

class SignalFile;

struct SeismogramPropertiesValues {
    std::string Caption;          // "Signal properties [<file>, <date> <time>]"
    std::string DateText;         // the start date, "yyyy:mm:dd"
    std::string TimeText;         // the start time, "hh:mm:ss.zzz"
    std::string FileName;         // the waveform without folder
    std::string FilePath;         // its folder
    std::string X, Y, Z;          // event location in metres, as typed
    bool LocationFromContainer = false; // ForceReadLoc: the container's location, not editable
    bool ReversePolarization = false;
    std::string ModificationDate;
    std::string Operator;
    std::string AmplificationFactor;
    std::vector<std::string> Description;
    // The network configuration file of a recording without station records: the remembered
    // [Info] NCFFile ("-" when none) after fill; the chosen file name (without folder) for apply.
    std::string NCFFile;
    // The document's network was built from the container's station records.
    bool NetworkFromContainer = false;
};

// Reads the dialog's values from the document; for a container with station records also rebuilds
// the document's network from it (ChannelDefaultStatus1 and 2 choose the channels' Active flags).
SeismogramPropertiesValues FillSeismogramProperties(SignalFile& ADocument);

// Writes the values back: [Info], [Description], [Additional], the Checked and Polarity defaults of
// channels that lack them, the measuring range of ZEZI recorders, and, for a container without
// station records, the network from ANetworkFolder + the chosen NCFFile (a plain file name; none
// chosen, or "-", leaves the network alone). A location or factor that is not a number throws
// OrvEConversionError before anything is written; a name that is not a plain file name
// throws OrvEWrongOperation; a network file that cannot be read throws OrvEIOError naming it.
// True when the document has a network afterwards.
bool ApplySeismogramProperties(SignalFile& ADocument, const SeismogramPropertiesValues& AValues,
                               const std::string& ANetworkFolder);

} // namespace Tavo
