#include "main/results/jobs/JobViewers.h"

#include "main/results/output/TfmOutput.h"

namespace Tavo {

JobViewers DefaultJobViewers() {
    // The charts and the text window join here as they come into the program; a viewer that is
    // missing shows nothing.
    JobViewers viewers;
    viewers.ShowResult = [](const SMTThreadStruct& AJob, const QString& ACaption) -> QWidget* {
        return TfmOutput::ShowResultWindow(AJob, ACaption);
    };
    return viewers;
}

} // namespace Tavo
