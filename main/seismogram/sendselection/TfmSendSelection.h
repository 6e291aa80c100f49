#pragma once
// The send-selection dialog of the seismogram window: every marker pair of the document that can
// go to the spectral module (SendablePairs.h), one row each, for the user to choose from; the
// modules that will receive them; an opacity meter. The seismogram window fills it, shows it
// modally and sends the rows still selected when the user pressed "Send" (TfmMBI::SendSelections).
//
// Rows sort by a click on a column (a second click reverses the order): the channel and the times
// by their numbers, the names and the type by their texts; the sort column is shaded. Main thread only.
#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;
class SortColumnDelegate;

namespace Tavo {

struct SendablePair;

class TfmSendSelection : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* FormName = "fmSendSelection";
    static constexpr QSize DesignSize{738, 591};
    // The manual's topic of the dialog.
    static constexpr const char* HelpTopic = "ss01";

    explicit TfmSendSelection(QWidget* AOwner = nullptr);

    // A row for the pair (its caption is the channel ident); selected when ASelected.
    QTreeWidgetItem* AddPair(const SendablePair& APair, bool ASelected);
    // Selects or deselects every row ("Select all", "Deselect all").
    void SetAllSelected(bool ASelected);
    // The selected rows in the list's current order.
    std::vector<QTreeWidgetItem*> SelectedRows() const;

    int SortColumn = 0;
    bool SortAscending = true;

    QTreeWidget* SelectionList = nullptr;
    QPushButton* Button1 = nullptr; // "Select all"
    QPushButton* Button2 = nullptr; // "Deselect all"
    QListWidget* Modules = nullptr;
    QSlider* OpacityMeter = nullptr;
    QPushButton* buSend = nullptr;
    QPushButton* buCancel = nullptr;
    QPushButton* buttonHelp = nullptr;

private:
    void SelectionListSelectItem();
    void SelectionListColumnClick(int AColumn);

    SortColumnDelegate* FSortPainting = nullptr;
};

} // namespace Tavo
