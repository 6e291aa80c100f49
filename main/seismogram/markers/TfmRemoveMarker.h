#pragma once
// The marker editor of a seismogram window: its remove page lists the markers placed on the chosen
// channels and removes them, renames them (the time kept) or duplicates them under another marker
// name; its insert page lets the user choose the marker definition that a click places
// ("Insert standard marker"). Every change goes into the document's signal definition at once; the
// caller redraws and marks the window modified afterwards.
//
// Channels are listed by their network ident (the number shown) and act on channel ident - 1.
// Modal, for one run; main thread only.
#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class SortColumnDelegate;

namespace Tavo {
class SignalFile;
}

class TfmRemoveMarker : public QDialog {
    Q_OBJECT
public:
    // The page the dialog opens on: 1 the remove page, anything else the insert page.
    static constexpr int RemovePage = 1;
    static constexpr int InsertPage = 2;

    // AChannel: the 0-based channel the remove page starts with. The document is not owned.
    TfmRemoveMarker(QWidget* AOwner, int AMode, Tavo::SignalFile* ADocument, int AChannel);

    int Mode;
    int Channel;
    Tavo::SignalFile* Document;
    int MarkerSortColumn = 0;
    int AddSortColumn = 0;
    bool MarkerSortAscending = true;
    bool AddSortAscending = true;
    // The definition chosen on the insert page (empty for none); read after the dialog closed.
    QString ChosenMarker;

    QStackedWidget* PageControl;
    QWidget* TabRemoveMarker;
    QWidget* TabAddMarker;
    // Remove page.
    QTreeWidget* MarkerList;
    QListWidget* ChannelList;
    QLabel* Label2;
    QPushButton* CurrentChannel;
    QPushButton* AllChannels;
    QPushButton* SelectAllButton;
    QPushButton* DeselectAllButton;
    QPushButton* RemoveButton;
    QPushButton* RemoveAllButton;
    QPushButton* RenameButton;
    QPushButton* DuplicateButton;
    QLabel* Label4;
    QComboBox* NewMarker;
    QPushButton* HelpButton;
    QPushButton* FinishButton;
    QSlider* OpacityMeter;
    // Insert page.
    QLabel* Label1;
    QTreeWidget* MarkerAddList;
    QPushButton* InsertStandard;
    QPushButton* CancelButton2;

    // Handlers.
    void CurrentChannelClick();
    void AllChannelsClick();
    void ChannelListClick();
    void SelectAllButtonClick();
    void DeselectAllButtonClick();
    void RemoveButtonClick();
    void RemoveAllButtonClick();
    void RenameButtonClick();
    void DuplicateButtonClick();
    void MarkerListColumnClick(int AColumn);
    void MarkerAddListColumnClick(int AColumn);
    void MarkerAddListSelectItem();
    void MarkerAddListDblClick();
    void InsertStandardClick();

    // The channel a row of the lists stands for (0-based).
    static int ChannelOf(const QTreeWidgetItem* AMarkerRow);

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildRemovePage();
    void BuildInsertPage();
    // Lists the channels that have markers, keeping the chosen ones chosen, and refills the markers.
    void RebuildChannelList();
    // The markers of the chosen channels, in each channel's key order.
    void RefillMarkerList();
    void FillMarkerAddList();
    void UpdateButtons();
    // Runs an operation over the chosen (or all) rows of the marker list, then rebuilds.
    void ForEachMarkerRow(bool AChosenOnly, const std::function<void(int AChannel, const std::string& AName)>& AWork);
    void SortMarkerList();
    void SortMarkerAddList();

    bool FMarkerListSorted = false;
    bool FFirstShow = true;
    SortColumnDelegate* FMarkerPainter = nullptr;
    SortColumnDelegate* FAddPainter = nullptr;
    SortColumnDelegate* FAddColourPainter = nullptr;
};
