#pragma once
// Why plug-ins were not loaded: after every reload, each module that either host passed over (not
// loadable, an export missing, an interface version the host does not take, no description) is
// written to a loading-log window with its file and the reason, as a warning line. The window is
// not modal, so the start-up goes on beside it. A refusal is written once per run: every start
// reloads the plug-ins twice (installing updates, then the first paint), and a later reload that
// finds the same modules has nothing new to say. Main thread only.
#include <string>
#include <vector>

class QWidget;
class TfmLog;

namespace Tavo {

// The warning lines of the refusals of both hosts' last loads, in loading order (readers first).
std::vector<std::string> PluginRefusalLines();
// Shows the refusals not written before in this run in a new loading-log window owned by AOwner
// (deleted when closed); null when there were none.
TfmLog* ReportRefusedPlugins(QWidget* AOwner);

} // namespace Tavo
