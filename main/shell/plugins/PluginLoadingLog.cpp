/*
 * Turns the problems reported by the signal plug-in host, then by the processing host, into
 * warning lines, and opens a log window with the ones not yet shown in this run.
 */
#include "main/shell/plugins/PluginLoadingLog.h"

#include "main/shell/log/TfmLog.h"
#include "main/shell/plugins/ProcessingPluginHost.h"
#include "main/shell/readers/SignalPlugins.h"

#include <set>

namespace Tavo {

std::vector<std::string> PluginRefusalLines() {
    std::vector<std::string> lines;
    for (const std::string& problem : SignalPluginHost().Problems()) lines.push_back("WARNING: " + problem);
    for (const std::string& problem : ProcessingPlugins().Problems())
        lines.push_back("WARNING: Processing plug-in " + problem);
    return lines;
}

TfmLog* ReportRefusedPlugins(QWidget* AOwner) {
    // Kept for the whole run: insert().second is false for a line already shown, so a later reload
    // that repeats it adds nothing, and a reload with no new line opens no window.
    static std::set<std::string> written;
    std::vector<std::string> lines;
    for (const std::string& line : PluginRefusalLines())
        if (written.insert(line).second) lines.push_back(line);
    if (lines.empty()) return nullptr;
    auto* window = new TfmLog(AOwner, lines);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace Tavo
