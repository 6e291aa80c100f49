#pragma once
// The "Markers" page of the preferences window: the list of the program's phase-marker definitions
// (GlobalMarkers) with its sorting and painting, the editor panel that adds or changes one
// definition, and the XML export and import of the whole set.
//
// Every change (add, update, delete, a check box, an import) goes into GlobalMarkers at once and
// is in force at once: the main window's marker commands are rebuilt after each, so that no marker
// command is left pointing at a definition that moved or went. Closing the preferences undoes
// nothing.
//
// Names are stored trimmed and may hold only letters, digits and "*".
//
// Main thread only.
#include <QString>
#include <QWidget>

class ColorPickButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class SortColumnDelegate;

class MarkerEditorPage : public QWidget {
    Q_OBJECT
public:
    explicit MarkerEditorPage(QWidget* AParent = nullptr);

    // Sort state of the list: the column and the direction.
    int MarkerSortColumn = 0;
    bool MarkerSortAscending = true;

    // Clears the list and fills it with every definition in set order; sorted when asked (as when
    // the preferences window is shown).
    void FillMarkerList(bool ASort);
    // Shows or hides the editor panel and applies its rules (which controls a marker type shows
    // and enables).
    void ShowMarkerEditor(bool AShow);
    // Replaces every definition by those of a markers file and reports the outcome (nothing on
    // success when quiet). Exceptions of the reader pass to the caller; the set is then unchanged.
    void ImportMarkerSettings(const QString& AFileName, bool AQuiet);
    // ImportMarkerSettings with every failure reported as a warning ("Import procedure failed. ..."),
    // then the list refilled and the marker commands rebuilt.
    void ImportMarkerFile(const QString& AFileName, bool AQuiet);

    // --- Handlers (also what tests drive) -----------------------------------------------------
    void MarkerListClick();
    void MarkerListDblClick();
    void MarkerListSelectItem();
    void MarkerListColumnClick(int AColumn);
    void ButtonAddNew();
    void ButtonUpdate();
    void ButtonDeleteSelected();
    void AddNewMarkerClick();
    void CancelAddNewMArker();
    void ExportXMLButtonClick();
    void ImportXMLButtonClick();

    // Sorts the rows by MarkerSortColumn and MarkerSortAscending.
    void SortMarkerList();

    // --- Controls -----------------------------------------------------------------------------
    QTreeWidget* MarkerList;
    QPushButton* ButtonAdd;
    QPushButton* ButtonUpdateMarker;
    QPushButton* ButtonDelete;
    QPushButton* ExportXMLButton;
    QPushButton* ImportXMLButton;
    QFrame* PanelAddNewMarker;
    QLineEdit* NewMarkerName;
    ColorPickButton* NewMarkerColor;
    QComboBox* NewMarkerType;
    QComboBox* NewMarkerRelated;
    QLineEdit* NewMarkerDescription;
    QCheckBox* NewMarkerActive;
    QComboBox* NewMarkerWaveType;
    QSpinBox* NewMarkerID;
    QSpinBox* NewMarkerVelocity;
    QCheckBox* NewMarkerDefault;
    QCheckBox* NewMarkerUseSMT;
    QCheckBox* NewMarkerRefraction;
    QCheckBox* NewMarkerRefractionTop;
    QDoubleSpinBox* NewMarkerAdditionalDistance;
    QDoubleSpinBox* NewMarkerTakeoff;
    QComboBox* NewMarkerShortcut;
    QPushButton* AddNewMarker;
    QPushButton* CancelAdd;

    // Column of the colour swatches.
    static constexpr int ColourColumn = 3;

    static constexpr const char* ImportFailedWarning =
        "Import procedure failed. Probably it is not a valid marker settings XML configuration file.";
    static constexpr const char* ImportSucceededInfo = "Importing procedure finished successfully.";

private:
    void BuildEditorPanel();
    void FillRelatedNames();
    // Re-applies the editor rules after a change of the type, refraction or default box.
    void EditorChoiceChanged();
    void MarkersChanged();
    QWidget* Labelled(QWidget* AControl) const;

    SortColumnDelegate* FRowPainter = nullptr;
    SortColumnDelegate* FColourPainter = nullptr;
    bool FFilling = false;
};
