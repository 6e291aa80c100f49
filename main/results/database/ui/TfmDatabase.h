#pragma once
// The solution database window: the permanent MDI child "Moment tensor solutions database" that
// lists the catalogue of the output folder's solution files (SolutionCatalogue.h), one row per
// file. "Refresh" brings the catalogue up to date and lists it; a double click (or Enter) on a row
// opens that file of the output folder in a result window. The list is filled only by Refresh and
// never emptied: rows of files that are gone stay.
//
// The main window makes it once, minimised, at its first show and keeps it for the whole run
// (closing only minimises it, see MakePermanent). Warnings go through the reporter. Main thread only.
#include "main/core/ui/MdiChild.h"

#include <QWidget>

#include <array>

class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace Tavo {

// The list's column captions; the catalogue's columns go to them in this order
// (ListedSolutionColumns).
inline constexpr std::array<const char*, 9> DatabaseListCaptions{
    "Name", "Date", "X", "Y", "Z", "Norm", "Jacknife test", "Depth test", "Signal file"};

class TfmDatabase : public QWidget, public MdiChild {
    Q_OBJECT
public:
    explicit TfmDatabase(QWidget* AOwner = nullptr);
    WindowKind Kind() const override { return wkDatabase; }
    // Room for the nine columns of a typical catalogue, also when the MDI area sizes the window.
    QSize sizeHint() const override { return {900, 420}; }

    // "Refresh": RefreshDatabase.
    void Button1Click();
    // Catalogues the output folder's solution files and lists every row; a catalogue that cannot
    // be used or written is warned about, and the list then keeps what it showed.
    void RefreshDatabase();
    // Opens the current row's file of the output folder in a result window (nothing without a
    // selected row; a name with a folder part is refused with a warning).
    void TableDblClick();

    QWidget* Panel1;
    QPushButton* Button1;
    QTreeWidget* Table;
    QStatusBar* StatusBar;
};

} // namespace Tavo
