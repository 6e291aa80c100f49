#pragma once
// How the job supervisor shows a job: the result window, the result charts of a depth test and
// the text windows of its reports. The program's windows by default; tests put recorders in, so the
// supervisor can be checked without any of those windows.
//
// Every viewer runs on the main thread inside a supervisor step. None keeps a reference to the job
// record: a window that needs the record copies it, because the user may remove the job while the
// window stays open.
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace Tavo {

class SMTThreadStruct;

struct JobViewers {
    // Makes the result window of a finished job with the caption and shows it; returns the window.
    // Throws when it cannot be made or shown (having freed whatever it made).
    std::function<QWidget*(const SMTThreadStruct& AJob, const QString& ACaption)> ShowResult;
    // Opens the result charts of a depth test beside (and owned by) the result window.
    std::function<void(const SMTThreadStruct& AJob, QWidget* AResultWindow)> ShowCharts;
    // Opens a text window with a copy of the lines, the report markup removed when asked.
    std::function<void(const std::vector<std::string>& ALines, const QString& ACaption, bool ARemoveMarkup)> ShowText;
};

// The program's viewers.
JobViewers DefaultJobViewers();

} // namespace Tavo
