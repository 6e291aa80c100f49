#pragma once
// The modal dialog "Graph properties": edits one plot control's title, margins and colours, and
// for each axis its caption, fonts, colour, number format and four switches. The controls are
// filled from the graph when the dialog is first shown; nothing reaches the graph until Apply,
// which writes every control back in a fixed order (title; margins left, top, right, bottom
// through the graph's own setters, which keep a margin and its opposite at 100 % or less; title
// font; plot and control colour; left axis; bottom axis). Any change of a control enables Apply;
// Close drops what was not applied. Fonts are edited as copies with the font dialog, colours with
// the colour dialog. The opacity meter sets the window opacity and is kept between runs.
#include "graph/OrvFont.h"
#include "main/core/ui/ColorPickButton.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace Orvanda {
class TOrvAxis;
class TOrvGraph;
}

class TfmGraphPreferences : public QDialog {
    Q_OBJECT
public:
    enum class Page { General, LeftAxis, BottomAxis };
    // Component name of the dialog: its opacity is stored under this name.
    static constexpr const char* FormName = "fmGraphPreferences";

    // The owner is the plot window; AGraph the graph to edit (without one the dialog closes when
    // shown).
    TfmGraphPreferences(QWidget* AOwner, Orvanda::TOrvGraph* AGraph);

    void ShowPage(Page APage);
    // Graph to controls, and controls to graph.
    void ReadGraph();
    void ApplyToGraph();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    // The controls of one axis page.
    struct AxisControls {
        QLineEdit* Caption = nullptr;
        QPushButton* CaptionFontButton = nullptr;
        ColorPickButton* Color = nullptr;
        QLineEdit* FormatString = nullptr;
        QPushButton* FontButton = nullptr;
        QCheckBox* LogScale = nullptr;
        QCheckBox* ShowCaption = nullptr;
        QCheckBox* Visible = nullptr;
        QCheckBox* Reverse = nullptr;
        Orvanda::TOrvFont CaptionFont;
        Orvanda::TOrvFont Font;
    };

    QWidget* BuildGeneralPage();
    QWidget* BuildAxisPage(const QString& APrefix, AxisControls& AControls, int AFirstLabel);
    QPushButton* FontButton(const QString& AName, Orvanda::TOrvFont* AHolder);
    void EditFont(Orvanda::TOrvFont* AHolder);
    void StateChange();
    static void ReadAxis(const Orvanda::TOrvAxis& AAxis, AxisControls& AControls);
    static void ApplyAxis(Orvanda::TOrvAxis& AAxis, const AxisControls& AControls);

    Orvanda::TOrvGraph* FGraph;
    bool FShown = false;
    QTabWidget* FPages = nullptr;
    QWidget* FTabGeneral = nullptr;
    QWidget* FTabLeftAxis = nullptr;
    QWidget* FTabRightAxis = nullptr;
    QLineEdit* FTitle = nullptr;
    QPushButton* FTitleFontButton = nullptr;
    Orvanda::TOrvFont FTitleFont;
    QSpinBox* FMarginLeft = nullptr;
    QSpinBox* FMarginTop = nullptr;
    QSpinBox* FMarginBottom = nullptr;
    QSpinBox* FMarginRight = nullptr;
    ColorPickButton* FGraphColor = nullptr;
    ColorPickButton* FColor = nullptr;
    AxisControls FLeft;
    AxisControls FBottom;
    QSlider* FOpacityMeter = nullptr;
    QPushButton* FApplyButton = nullptr;
    QPushButton* FCloseButton = nullptr;
    QPushButton* FHelpButton = nullptr;
};
