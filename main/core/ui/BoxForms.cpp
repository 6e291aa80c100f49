/*
 * Builds the busy and progress boxes on one shared frame. The AnimatedBox constructor sets the
 * window frame, a margin-free horizontal layout and the animation strip, and each subclass adds
 * its own controls through BoxLayout(). Showing a box starts the animation and hiding it stops it.
 * Close requests are ignored and reject does nothing, so the user cannot dismiss a box.
 * TfmProgress turns its Cancel button into a Cancelled flag that the running work has to read.
 */
#include "main/core/ui/BoxForms.h"

#include "main/core/ui/PlainText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int BoxWidth = 550;
constexpr int BoxHeight = 150;
constexpr int TextBorder = 8;

// A fixed single border, a caption and no border icons.
void SetBoxFrame(QDialog* ABox) {
    ABox->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ABox->setWindowModality(Qt::ApplicationModal);
    ABox->setFixedSize(BoxWidth, BoxHeight);
}

} // namespace

void CentreOnOwner(QWidget* ABox) {
    QRect area;
    if (QWidget* owner = ABox->parentWidget()) {
        // The owner's top-level frame is used, so a box owned by a child widget centres on the
        // whole window.
        area = owner->window()->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // With no owner and no primary screen the area stays invalid and the box stays where it is; an
    // owner frame centred at (500,400) puts a 550x150 box at (225,325).
    if (area.isValid()) ABox->move(area.center() - QPoint(ABox->width() / 2, ABox->height() / 2));
}

AnimatedBox::AnimatedBox(QWidget* AOwner) : QDialog(AOwner) {
    SetBoxFrame(this);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FAnimation = new BusyAnimation(this);
    FLayout->addWidget(FAnimation);
}

void AnimatedBox::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // The animation starts only after the base class has shown the box.
    FAnimation->Start();
}

void AnimatedBox::hideEvent(QHideEvent* AEvent) {
    // The timer stops before the box hides, so no frames tick while the box is hidden.
    FAnimation->Stop();
    QDialog::hideEvent(AEvent);
}

// Ignored, so the caption's close and the system close key leave the box up.
void AnimatedBox::closeEvent(QCloseEvent* AEvent) { AEvent->ignore(); }

// Empty, so Escape does not hide the box.
void AnimatedBox::reject() {}

// FAnimation is already set by the AnimatedBox constructor, which runs before Animate is
// initialised.
TfmProcessing::TfmProcessing(QWidget* AOwner) : AnimatedBox(AOwner), Animate(FAnimation) {
    setObjectName(QStringLiteral("fmProcessing"));
    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText); // names files: text, never markup
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setContentsMargins(TextBorder, TextBorder, TextBorder, TextBorder);
    // A stretch of 1 gives the label all the width beside the fixed-width strip.
    BoxLayout()->addWidget(Label1, 1);
}

TfmProgress::TfmProgress(QWidget* AOwner) : AnimatedBox(AOwner), Animation(FAnimation) {
    setObjectName(QStringLiteral("fmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    auto* right = new QVBoxLayout;
    right->setContentsMargins(TextBorder, TextBorder, TextBorder, TextBorder);
    Title = new ElidingLabel(this);
    Title->setObjectName(QStringLiteral("Title"));
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    right->addWidget(Title);
    Info = new QLabel(this);
    Info->setTextFormat(Qt::PlainText);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setWordWrap(true);
    Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(Info, 1);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    right->addWidget(Progress);
    CancelButton = new QPushButton(QStringLiteral("Anuluj"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The button starts disabled and stays so until other code enables it.
    CancelButton->setEnabled(false);
    CancelButton->setAutoDefault(false);
    right->addWidget(CancelButton, 0, Qt::AlignRight);
    BoxLayout()->addLayout(right, 1);

    connect(CancelButton, &QPushButton::clicked, this, &TfmProgress::CancelButtonClick);
}

// Only the flag is set; the running work must check it to stop.
void TfmProgress::CancelButtonClick() { Cancelled = true; }

void TfmProgress::reject() {
    // While Cancel is disabled, Escape does nothing.
    if (CancelButton->isEnabled()) CancelButton->click();
}
