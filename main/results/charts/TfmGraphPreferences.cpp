/*
 * Builds and runs the graph properties dialog: a General page and one axis page each for the left
 * and bottom axis, both built by the same routine into separate AxisControls, above a bar with the
 * opacity meter and the Apply, Close and Help buttons. On first show ReadGraph copies the graph
 * into the controls. Every control's change signal leads to StateChange, which only enables Apply.
 * Apply runs ApplyToGraph and disables itself again, so an enabled Apply marks edits not yet
 * written. Fonts live in TOrvFont members that the font buttons edit through pointers, and they
 * reach the graph only through ApplyToGraph.
 */
#include "main/results/charts/TfmGraphPreferences.h"

#include "graph/OrvGraph.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/ui/FormBlend.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using Orvanda::TOrvAxis;
using Orvanda::TOrvFont;

namespace {

// Creates a caption label under a fixed object name, so the label's name does not depend on its
// text.
QLabel* NamedLabel(const QString& AName, const QString& ACaption, QWidget* AParent) {
    auto* label = new QLabel(ACaption, AParent);
    label->setObjectName(AName);
    return label;
}

// A margin in percent, changed with its arrows (or the arrow keys) only.
QSpinBox* MarginEdit(const QString& AName, QWidget* AParent) {
    auto* spin = new QSpinBox(AParent);
    spin->setObjectName(AName);
    spin->setRange(0, 100);
    spin->setSingleStep(1);
    // findChild finds the spin box's inner line edit. Making it read-only leaves the arrows and
    // arrow keys as the only way to change the value, which stays within 0..100. If no inner edit
    // is found, the text stays editable.
    if (auto* text = spin->findChild<QLineEdit*>()) text->setReadOnly(true);
    return spin;
}

// Sets the object name and hands the widget back, so that creating and naming a widget fit in one
// expression.
template <typename T>
T* Named(T* AWidget, const QString& AName) {
    AWidget->setObjectName(AName);
    return AWidget;
}

} // namespace

TfmGraphPreferences::TfmGraphPreferences(QWidget* AOwner, Orvanda::TOrvGraph* AGraph)
    : QDialog(AOwner), FGraph(AGraph) {
    setObjectName(QString::fromLatin1(FormName));
    setWindowTitle(QStringLiteral("Graph properties"));
    // A tool window that is modal, so the application's other windows take no input while it is
    // open.
    setWindowFlag(Qt::Tool);
    setModal(true);

    FPages = Named(new QTabWidget(this), QStringLiteral("PageControl"));
    FTabGeneral = BuildGeneralPage();
    // Both axis pages come from BuildAxisPage. APrefix starts every control name (LeftCaption,
    // BottomCaption and so on), and the given AxisControls receives the control pointers.
    FTabLeftAxis = BuildAxisPage(QStringLiteral("Left"), FLeft, 7);
    FTabRightAxis = BuildAxisPage(QStringLiteral("Bottom"), FBottom, 11);
    // The pages are named only after they are built. The bottom-axis page is held in
    // FTabRightAxis, which is also what ShowPage selects for Page::BottomAxis.
    FTabGeneral->setObjectName(QStringLiteral("TabGeneral"));
    FTabLeftAxis->setObjectName(QStringLiteral("TabLeftAxis"));
    FTabRightAxis->setObjectName(QStringLiteral("TabRightAxis"));
    FPages->addTab(FTabGeneral, QStringLiteral("General"));
    FPages->addTab(FTabLeftAxis, QStringLiteral("Left axis"));
    FPages->addTab(FTabRightAxis, QStringLiteral("Bottom axis"));
    // The page the dialog shows unless the caller chooses one.
    FPages->setCurrentWidget(FTabRightAxis);

    FOpacityMeter = new QSlider(Qt::Horizontal, this);
    FOpacityMeter->setObjectName(QStringLiteral("OpacityMeter"));
    // The opacity runs from 10 to 255, so the dialog can never be made fully transparent.
    // BindOpacityMeter ties the slider to this window.
    FOpacityMeter->setRange(10, 255);
    FOpacityMeter->setToolTip(QStringLiteral("Opacity"));
    BindOpacityMeter(this, FOpacityMeter);

    FApplyButton = Named(new QPushButton(QStringLiteral("Apply"), this), QStringLiteral("ApplyButton"));
    FCloseButton = Named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("CloseButton"));
    FHelpButton = Named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("Button1"));
    // Apply and Help, like the font buttons, never become the default button, so pressing Enter in
    // a line edit does not press them.
    FApplyButton->setAutoDefault(false);
    FHelpButton->setAutoDefault(false);
    // After writing, Apply stays disabled until the next change, so its enabled state shows
    // whether there are unapplied edits.
    connect(FApplyButton, &QPushButton::clicked, this, [this] {
        ApplyToGraph();
        FApplyButton->setEnabled(false);
    });
    connect(FCloseButton, &QPushButton::clicked, this, [this] {
        // Close leaves the graph untouched and discards what was not applied; Apply is disabled
        // before the dialog is rejected.
        FApplyButton->setEnabled(false);
        reject();
    });
    connect(FHelpButton, &QPushButton::clicked, this, [] { Tavo::OpenManualAt("gp01"); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(FOpacityMeter, 1);
    bar->addStretch(1);
    bar->addWidget(FApplyButton);
    bar->addWidget(FCloseButton);
    bar->addWidget(FHelpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addLayout(bar);
}

QWidget* TfmGraphPreferences::BuildGeneralPage() {
    // The page is created without a parent; addTab in the constructor makes the tab widget its
    // parent.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    FTitle = Named(new QLineEdit(page), QStringLiteral("Title"));
    // The title font button edits FTitleFont, a copy held by the dialog, not the graph's own font.
    FTitleFontButton = FontButton(QStringLiteral("TitleFontButton"), &FTitleFont);
    grid->addWidget(NamedLabel(QStringLiteral("Label1"), QStringLiteral("Graph title"), page), 0, 0);
    grid->addWidget(FTitle, 0, 1, 1, 3);
    grid->addWidget(FTitleFontButton, 0, 4);
    FMarginLeft = MarginEdit(QStringLiteral("MarginLeft"), page);
    FMarginTop = MarginEdit(QStringLiteral("MarginTop"), page);
    FMarginBottom = MarginEdit(QStringLiteral("MarginBottom"), page);
    FMarginRight = MarginEdit(QStringLiteral("MarginRight"), page);
    grid->addWidget(NamedLabel(QStringLiteral("Label4"), QStringLiteral("Left margin"), page), 1, 0);
    grid->addWidget(FMarginLeft, 1, 1);
    grid->addWidget(NamedLabel(QStringLiteral("Label3"), QStringLiteral("Top margin"), page), 1, 2);
    grid->addWidget(FMarginTop, 1, 3);
    grid->addWidget(NamedLabel(QStringLiteral("Label6"), QStringLiteral("Right margin"), page), 2, 0);
    grid->addWidget(FMarginRight, 2, 1);
    grid->addWidget(NamedLabel(QStringLiteral("Label2"), QStringLiteral("Bottom margin"), page), 2, 2);
    grid->addWidget(FMarginBottom, 2, 3);
    FGraphColor = Named(new ColorPickButton(page), QStringLiteral("GraphColor"));
    FColor = Named(new ColorPickButton(page), QStringLiteral("Color"));
    grid->addWidget(NamedLabel(QStringLiteral("Label5"), QStringLiteral("Graph colour"), page), 3, 0);
    grid->addWidget(FGraphColor, 3, 1);
    grid->addWidget(NamedLabel(QStringLiteral("Label8"), QStringLiteral("Graph background colour"), page), 4, 0);
    grid->addWidget(FColor, 4, 1);
    // Row 5 takes the spare height, which keeps the rows at the top; column 3 takes the spare
    // width.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);

    // These signals also fire when ReadGraph fills the controls, which is why showEvent disables
    // Apply afterwards.
    connect(FTitle, &QLineEdit::textChanged, this, &TfmGraphPreferences::StateChange);
    for (QSpinBox* margin : {FMarginLeft, FMarginTop, FMarginBottom, FMarginRight})
        connect(margin, &QSpinBox::valueChanged, this, &TfmGraphPreferences::StateChange);
    for (ColorPickButton* color : {FGraphColor, FColor})
        connect(color, &ColorPickButton::ColorChosen, this, &TfmGraphPreferences::StateChange);
    return page;
}

QWidget* TfmGraphPreferences::BuildAxisPage(const QString& APrefix, AxisControls& AControls, int AFirstLabel) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Label names count from AFirstLabel at the offsets 0, 2 and 3. With AFirstLabel 7 the page
    // gets Label7, Label9 and Label10; with 11 it gets Label11, Label13 and Label14.
    auto label = [&](int AOffset, const QString& ACaption) {
        return NamedLabel(QStringLiteral("Label%1").arg(AFirstLabel + AOffset), ACaption, page);
    };
    // The new widgets are stored in AControls. The struct's two fonts stay as copies, changed only
    // by ReadAxis and the font buttons.
    AControls.Caption = Named(new QLineEdit(page), APrefix + QStringLiteral("Caption"));
    AControls.CaptionFontButton = FontButton(APrefix + QStringLiteral("CaptionFontButton"), &AControls.CaptionFont);
    AControls.Color = Named(new ColorPickButton(page), APrefix + QStringLiteral("Color"));
    AControls.FormatString = Named(new QLineEdit(page), APrefix + QStringLiteral("FormatString"));
    AControls.FontButton = FontButton(APrefix + QStringLiteral("FontButton"), &AControls.Font);
    AControls.CaptionFontButton->setToolTip(QStringLiteral("Font of the axis title"));
    AControls.FontButton->setToolTip(QStringLiteral("Font of the axis labels"));
    AControls.LogScale = Named(new QCheckBox(QStringLiteral("Logarithmic scale"), page), APrefix + QStringLiteral("LogScale"));
    AControls.ShowCaption = Named(new QCheckBox(QStringLiteral("Show caption"), page), APrefix + QStringLiteral("ShowCaption"));
    AControls.Visible = Named(new QCheckBox(QStringLiteral("Axis visible"), page), APrefix + QStringLiteral("Visible"));
    AControls.Reverse = Named(new QCheckBox(QStringLiteral("Reverse direction"), page), APrefix + QStringLiteral("Reverse"));
    grid->addWidget(label(0, QStringLiteral("Title")), 0, 0);
    grid->addWidget(AControls.Caption, 0, 1, 1, 2);
    grid->addWidget(AControls.CaptionFontButton, 0, 3);
    grid->addWidget(label(2, QStringLiteral("Axis colour")), 1, 0);
    grid->addWidget(AControls.Color, 1, 1);
    grid->addWidget(label(3, QStringLiteral("Format")), 2, 0);
    grid->addWidget(AControls.FormatString, 2, 1, 1, 2);
    grid->addWidget(AControls.FontButton, 2, 3);
    grid->addWidget(AControls.LogScale, 3, 1);
    grid->addWidget(AControls.ShowCaption, 3, 2);
    grid->addWidget(AControls.Visible, 4, 1);
    grid->addWidget(AControls.Reverse, 4, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);

    // The text edits, the colour choice and the four check boxes all enable Apply; the font
    // buttons enable it through EditFont.
    for (QLineEdit* edit : {AControls.Caption, AControls.FormatString})
        connect(edit, &QLineEdit::textChanged, this, &TfmGraphPreferences::StateChange);
    connect(AControls.Color, &ColorPickButton::ColorChosen, this, &TfmGraphPreferences::StateChange);
    for (QCheckBox* check : {AControls.LogScale, AControls.ShowCaption, AControls.Visible, AControls.Reverse})
        connect(check, &QCheckBox::toggled, this, &TfmGraphPreferences::StateChange);
    return page;
}

// The button gets the dialog as parent and moves onto its page when the grid takes it. The lambda
// keeps AHolder, so the font must outlive the button; each caller passes a member of this dialog.
QPushButton* TfmGraphPreferences::FontButton(const QString& AName, TOrvFont* AHolder) {
    auto* button = Named(new QPushButton(QStringLiteral("Font"), this), AName);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, AHolder] { EditFont(AHolder); });
    return button;
}

void TfmGraphPreferences::EditFont(TOrvFont* AHolder) {
    // The dialog edits the copy; a cancelled dialog leaves it as it was. Either way the font is
    // written at the next Apply.
    QFontDialog dialog(AHolder->QtFont(), this);
    // Qt's own font dialog is used instead of the platform's.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted) AHolder->SetQtFont(dialog.selectedFont());
    // StateChange is called even after Cancel, so opening the font dialog always enables Apply.
    StateChange();
}

void TfmGraphPreferences::StateChange() { FApplyButton->setEnabled(true); }

// Overrides the bottom-axis page that the constructor selects by default.
void TfmGraphPreferences::ShowPage(Page APage) {
    switch (APage) {
    case Page::General: FPages->setCurrentWidget(FTabGeneral); break;
    case Page::LeftAxis: FPages->setCurrentWidget(FTabLeftAxis); break;
    case Page::BottomAxis: FPages->setCurrentWidget(FTabRightAxis); break;
    }
}

// Copies one axis into its page. The fonts go into AControls' copies, while text, colour and check
// states go into the widgets, each of which fires its change signal.
void TfmGraphPreferences::ReadAxis(const TOrvAxis& AAxis, AxisControls& AControls) {
    AControls.Caption->setText(QString::fromStdString(AAxis.Caption()));
    AControls.CaptionFont = AAxis.CaptionFont();
    AControls.Color->SetColor(AAxis.Color());
    AControls.FormatString->setText(QString::fromStdString(AAxis.FormatString()));
    AControls.Font = AAxis.Font();
    AControls.LogScale->setChecked(AAxis.LogScale());
    AControls.ShowCaption->setChecked(AAxis.ShowCaption());
    AControls.Visible->setChecked(AAxis.Visible());
    AControls.Reverse->setChecked(AAxis.Reverse());
}

void TfmGraphPreferences::ReadGraph() {
    // Without a graph, the controls keep their empty defaults.
    if (!FGraph) return;
    FTitle->setText(QString::fromStdString(FGraph->Title()));
    FMarginLeft->setValue(FGraph->MarginLeft());
    FMarginTop->setValue(FGraph->MarginTop());
    FMarginBottom->setValue(FGraph->MarginBottom());
    FMarginRight->setValue(FGraph->MarginRight());
    FTitleFont = FGraph->TitleFont();
    FGraphColor->SetColor(FGraph->GraphColor());
    FColor->SetColor(FGraph->Color());
    // AxisLeft and AxisBottom are dereferenced without a check, so the graph must provide both
    // axes.
    ReadAxis(*FGraph->AxisLeft(), FLeft);
    ReadAxis(*FGraph->AxisBottom(), FBottom);
}

void TfmGraphPreferences::ApplyAxis(TOrvAxis& AAxis, const AxisControls& AControls) {
    // Every control is written back to the axis, whether it changed or not.
    AAxis.SetCaption(AControls.Caption->text().toStdString());
    AAxis.SetCaptionFont(AControls.CaptionFont);
    AAxis.SetColor(AControls.Color->Color());
    AAxis.SetFormatString(AControls.FormatString->text().toStdString());
    AAxis.SetFont(AControls.Font);
    AAxis.SetLogScale(AControls.LogScale->isChecked());
    AAxis.SetShowCaption(AControls.ShowCaption->isChecked());
    AAxis.SetVisible(AControls.Visible->isChecked());
    AAxis.SetReverse(AControls.Reverse->isChecked());
}

void TfmGraphPreferences::ApplyToGraph() {
    if (!FGraph) return;
    FGraph->SetTitle(FTitle->text().toStdString());
    // The margins are written in the fixed order left, top, right, bottom. Because the setters
    // keep a margin and its opposite at 100 % or less, a pair whose values add up to more than 100
    // may not arrive as entered.
    FGraph->SetMarginLeft(FMarginLeft->value());
    FGraph->SetMarginTop(FMarginTop->value());
    FGraph->SetMarginRight(FMarginRight->value());
    FGraph->SetMarginBottom(FMarginBottom->value());
    FGraph->SetTitleFont(FTitleFont);
    FGraph->SetGraphColor(FGraphColor->Color());
    FGraph->SetColor(FColor->Color());
    ApplyAxis(*FGraph->AxisLeft(), FLeft);
    ApplyAxis(*FGraph->AxisBottom(), FBottom);
}

void TfmGraphPreferences::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Only the first show reads the graph, so showing the dialog again keeps edits that were not
    // applied.
    if (FShown) return;
    FShown = true;
    if (!FGraph) {
        // Without a graph, the dialog rejects itself through a zero-delay timer. This runs once
        // the show has finished and the event loop takes over, rather than closing the dialog from
        // inside its own show event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    ReadGraph();
    // Filling the controls fired their change signals and enabled Apply. Disabling it here makes
    // Apply start off until the user changes something.
    FApplyButton->setEnabled(false);
}
