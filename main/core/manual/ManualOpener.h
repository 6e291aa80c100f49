#pragma once
// Opens the program's manual (the PDF "tavo.pdf" in the program folder) at a topic: a named
// destination such as "sp01". The viewer is the program named in the preferences; when that names
// no existing program, the desktop's registered PDF viewer (else the system's opener of documents)
// is looked up and stored in the preferences. Acrobat, Evince (and its relatives Atril and
// Xreader) and Okular are handed the topic; others open the manual at its start.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

inline constexpr const char* ManualFileName = "tavo.pdf";
// The warning when no PDF viewer is found: where the manual is, and that a PDF viewer opens it.
std::string NoPdfViewerWarning(const std::string& AManualPath);

// True for a topic that can only name a destination: 1 to 64 letters, digits, '_', '-' or '.'.
bool IsPlainNamedDestination(std::string_view ATopic);

// The argument vector that opens the manual at the topic. Finds the viewer as described above
// (storing a newly found one in the preferences and saving them); with none found it shows the
// warning and answers nothing. A topic that is not a plain destination is not passed on.
std::optional<std::vector<std::string>> PrepareManualCommand(std::string_view ATopic);

// The warning when the viewer found cannot be started.
std::string ViewerNotStartedWarning(const std::string& AViewer, const std::string& AManualPath);

// PrepareManualCommand, then starts the viewer (no shell); a viewer that does not start is reported
// with the warning above. What the viewer does with the manual is not examined.
void OpenManualAt(std::string_view ATopic);

} // namespace Tavo
