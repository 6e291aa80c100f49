#include "main/results/jobs/JobViewers.h"

namespace Tavo {

JobViewers DefaultJobViewers() {
    // The result window, the charts and the text window join here as they come into the program;
    // a viewer that is missing shows nothing.
    return JobViewers();
}

} // namespace Tavo
