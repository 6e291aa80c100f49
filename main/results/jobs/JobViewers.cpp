/*
 * Builds the program's default job viewers. Each of the three lambdas hands its call to a window
 * of the program: the result window, the depth-test charts beside it, or a printable text window.
 */
#include "main/results/jobs/JobViewers.h"

#include "main/core/ui/TextWindow.h"
#include "main/results/charts/ResultCharts.h"
#include "main/results/output/TfmOutput.h"

#include <QStringList>

namespace Tavo {

JobViewers DefaultJobViewers() {
    JobViewers viewers;
    viewers.ShowResult = [](const SMTThreadStruct& AJob, const QString& ACaption) -> QWidget* {
        return TfmOutput::ShowResultWindow(AJob, ACaption);
    };
    viewers.ShowCharts = [](const SMTThreadStruct& AJob, QWidget* AResultWindow) {
        ShowDepthTestCharts(AResultWindow, AJob);
    };
    viewers.ShowText = [](const std::vector<std::string>& ALines, const QString& ACaption, bool ARemoveMarkup) {
        QStringList lines;
        // The std::string lines become QStrings in a new list, and the list is reserved once to
        // their count.
        lines.reserve(static_cast<qsizetype>(ALines.size()));
        for (const std::string& line : ALines) lines.append(QString::fromStdString(line));
        ShowTextWindow(TfmTextWindow::PrintableTextMode, lines, ACaption, ARemoveMarkup);
    };
    return viewers;
}

} // namespace Tavo
