#pragma once
// Small rules shared by the plot windows when they fill and lay out their graphs.
#include "graph/OrvGraph.h"

#include <memory>

// True when both axes can place the point: finite values, and above 0 on a logarithmic axis.
// Points that fail are left out; the plot control would otherwise draw them at an edge.
bool CanPlacePoint(double AX, double AY, bool ALogX, bool ALogY);

// Hands a series with points to the graph (which owns it from then on); a series without points
// is not kept.
void AddSeriesWithPoints(Orvanda::TOrvGraph* AGraph, std::unique_ptr<Orvanda::TOrvGraphSeries> ASeries);

// The plot control leaves room beside the left axis for its number format's own text ("0" is one
// digit wide); this widens the gap before the axis caption so that the labels of the axis's
// present range ("-100") do not run into the caption.
void FitLeftAxisLabels(Orvanda::TOrvGraph* AGraph);
