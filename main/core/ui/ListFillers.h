#pragma once
// Fills list views with the marker definitions and with the channels of a network.
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace Tavo {
class MarkerBaseClass;
class NetFileInfo;
} // namespace Tavo

// Appends one row per definition (only the active ones when asked): caption the name; columns ID,
// block kind, colour number, partner, wave type; the row's check box shows Active. Rows are
// appended, not replaced. False for a missing list view.
bool FillMarkerTypeList(const Tavo::MarkerBaseClass* AMarkers, QTreeWidget* AView, bool AOnlyActive);

// Deletes the definitions of the selected rows (by caption, with their stored keys), then refills
// the view with every definition, also when a deletion fails.
void DeleteSelectedMarkerTypes(Tavo::MarkerBaseClass* AMarkers, QTreeWidget* AView);

// Replaces the rows by one per channel in row order: caption the name; columns ident, component,
// X, Y, Z (whole units), magnification ("0.00E+0"), "Yes"/"No" for Active, "+", sampling rate.
void FillStationList(const Tavo::NetFileInfo& ANetwork, QTreeWidget* AView);

// Puts the rows of a flat list in a stable order by ALess; the chosen rows and the current row
// stay chosen, and the view emits no signal while the rows move.
void SortTopLevelRows(QTreeWidget* AView, const std::function<bool(const QTreeWidgetItem*, const QTreeWidgetItem*)>& ALess);

// Sorts a flat list by one column (as SortTopLevelRows): as whole numbers when ANumeric, else as
// texts without regard to case; descending reverses the order.
void SortRowsByColumn(QTreeWidget* AView, int AColumn, bool AAscending, bool ANumeric);

// Fits every column to its texts the first time the list has rows; later fills keep the widths
// (the user's own among them).
void FitColumnsOnce(QTreeWidget* AView);

// The texts of the block-kind and wave-type columns; empty for unknown codes.
const char* MarkerBlockKindText(int AMarkerType);
const char* MarkerWaveKindText(int AWaveType);
