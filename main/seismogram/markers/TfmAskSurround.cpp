/*
 * Builds the pair-choosing dialog and runs it from ChooseMarkerPair. FillPairs lists the block
 * pairs as text, and the OK, double-click and Cancel handlers record in Answer how the dialog
 * closed. ChooseMarkerPair then splits the chosen text back into the two names with
 * SplitMarkerPair.
 */
#include "main/seismogram/markers/TfmAskSurround.h"

#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/ui/BoxForms.h"
#include "main/core/ui/FormBlend.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

TfmAskSurround::TfmAskSurround(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("TfmAskSurround"));
    setWindowTitle(QStringLiteral("Wybierz parę markerów"));
    setMinimumSize(352, 400);

    MarkerList = new QListWidget(this);
    MarkerList->setObjectName(QStringLiteral("MarkerList"));
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    OpacityMeter = new QSlider(Qt::Horizontal, this);
    OpacityMeter->setObjectName(QStringLiteral("OpacityMeter"));
    OpacityMeter->setRange(32, 255);
    OpacityMeter->setToolTip(QStringLiteral("Opacity"));
    BindOpacityMeter(this, OpacityMeter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MarkerList, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(OpacityMeter, 1);
    bar->addWidget(ButtonOK);
    bar->addWidget(ButtonCancel);
    layout->addLayout(bar);

    // OK goes through the same handler as a double click, so both set Answer to 1 and accept; the
    // close box leaves Answer at 0.
    connect(MarkerList, &QListWidget::itemDoubleClicked, this, [this] { MarkerListDblClick(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { MarkerListDblClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
}

void TfmAskSurround::FillPairs(const Tavo::MarkerBaseClass& AMarkers) {
    MarkerList->clear();
    std::vector<std::string> pairs;
    // The texts get the same separator that SplitMarkerPair later cuts at its slash, so each entry
    // can be turned back into two names.
    Tavo::AddMarkerBlockPairs(AMarkers, pairs, Tavo::MarkerPairSeparator);
    for (const std::string& pair : pairs) MarkerList->addItem(QString::fromStdString(pair));
}

void TfmAskSurround::MarkerListDblClick() {
    Answer = 1;
    accept();
}

void TfmAskSurround::ButtonCancelClick() {
    Answer = 2;
    reject();
}

bool ChooseMarkerPair(QWidget* AOwner, const Tavo::MarkerBaseClass& AMarkers, Tavo::MarkerPairNames& APair) {
    TfmAskSurround dialog(AOwner);
    dialog.FillPairs(AMarkers);
    CentreOnOwner(&dialog);
    dialog.exec();
    // Answer is 0 after the close box and 2 after Cancel; both return false without touching
    // APair.
    if (dialog.Answer != 1) return false;
    const QList<QListWidgetItem*> chosen = dialog.MarkerList->selectedItems();
    // OK with no entry selected also gives false. Otherwise the last selected text is split, e.g.
    // "Po / Pe" into Po and Pe.
    if (chosen.isEmpty()) return false;
    APair = Tavo::SplitMarkerPair(chosen.last()->text().toStdString());
    return true;
}
