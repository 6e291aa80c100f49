#pragma once
// The charts of a finished depth-test job: how the moment tensor error, the tensor's components and
// the quality factor change with the source's relative depth, for the full, trace-null and
// double-couple solutions. Four pages of one plot window (TfmGraph) owned by the job's result
// window: the window closes when the result window is destroyed.
//
// The job supervisor's show-result step calls, after the result window opened without failure:
//     if (WantsDepthTestCharts(job)) ShowDepthTestCharts(resultWindow, job);
#include "main/engine/SMTThreadStruct.h"

class QWidget;
class TfmGraph;

// A plotted value and its relative depth; ordered by the depth (Y) only.
struct XYPair {
    double X = 0;
    double Y = 0;
    bool operator<(const XYPair& AOther) const { return Y < AOther.Y; }
};

// True when the job ran the depth test and the preference AdditionalStats is ticked.
bool WantsDepthTestCharts(const Tavo::SMTThreadStruct& AJob);

// Builds and shows the chart window for the job (which it copies what it needs from) with the
// result window's caption. Any failure shows the warning "Unresolved problem while generating
// uncertainty statistics." and gives null; the result window is not touched.
TfmGraph* ShowDepthTestCharts(QWidget* AResultWindow, const Tavo::SMTThreadStruct& AJob);
