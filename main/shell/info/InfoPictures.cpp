/*
 * Draws the program's pictures in code and builds the shared layouts of the information windows
 * and picture dialogs. PaintBeachBall and PictureColor are the drawing pieces that both
 * TInfoBanner and TSidePicture use in their paintEvent. SetUpInfoWindow creates the top-level
 * layout with a banner; callers add labels to it through AddLabel and finish with AddBottomButton.
 * SetUpPictureDialog places the side picture and returns the right-hand layout, which
 * AddDialogButtons completes with the button row.
 */
#include "main/shell/info/InfoPictures.h"

#include "main/shell/MainIcons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

void PaintBeachBall(QPainter& APainter, const QRectF& ABall) {
    // save and restore keep the antialiasing, pen and brush changes from leaking into the caller's
    // painter.
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    // The outline scales with the ball but never drops below one pixel. For example, the banner's
    // 106-pixel ball gets an outline of about 1.5 pixels.
    const double outline = std::max(1.0, ABall.width() / 70.0);
    APainter.setPen(QPen(Qt::white, outline));
    APainter.setBrush(Qt::white);
    APainter.drawEllipse(ABall);
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(QColor(200, 40, 40));
    // Qt measures angles in sixteenths of a degree. The two red 140-degree sectors start at 20 and
    // 200 degrees, which leaves two opposite white 40-degree wedges.
    APainter.drawPie(ABall, 20 * 16, 140 * 16);
    APainter.drawPie(ABall, 200 * 16, 140 * 16);
    APainter.setPen(QPen(Qt::white, outline));
    APainter.setBrush(Qt::NoBrush);
    // The outline is drawn again after the sectors so that their red edges do not cover the rim.
    APainter.drawEllipse(ABall);
    APainter.restore();
}

QColor PictureColor(double APosition) {
    const QColor top(22, 52, 92), bottom(8, 20, 40);
    // Positions outside [0, 1] are clamped to the end colours, and each channel is interpolated
    // linearly. At 0.5, red is midway between 22 and 8, which is 15 out of 255.
    const double t = std::clamp(APosition, 0.0, 1.0);
    return QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                            top.greenF() + (bottom.greenF() - top.greenF()) * t,
                            top.blueF() + (bottom.blueF() - top.blueF()) * t);
}

QFont InfoFont(int APixelSize, bool ABold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(APixelSize);
    font.setBold(ABold);
    return font;
}

TInfoBanner::TInfoBanner(QWidget* AParent) : QWidget(AParent) {
    setFixedHeight(BannerHeight);
    // The ball takes the left 150 pixels; the texts sit to its right.
    FText = new QVBoxLayout(this);
    // The left margin of BannerHeight + 10, that is 160, places the text column past the ball,
    // which ends at x = 138.
    FText->setContentsMargins(BannerHeight + 10, 18, 20, 14);
    FText->setSpacing(4);
    // The labels are inserted between these two stretches, so equal space above and below keeps
    // the stack centred vertically.
    FText->addStretch(1);
    FText->addStretch(1);
    // The white WindowText colour is inherited by the labels added later.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

QLabel* TInfoBanner::AddLabel(const char* AName, const QString& AText, const QFont& AFont) {
    auto* label = new QLabel(AText, this);
    label->setObjectName(QString::fromLatin1(AName));
    label->setFont(AFont);
    // count() - 1 is the index of the lower stretch, so each new label goes just above it and
    // below the earlier labels. For example, the first label goes in at index 1 when the count is
    // 2.
    FText->insertWidget(FText->count() - 1, label);
    return label;
}

QVBoxLayout* SetUpInfoWindow(QDialog& AWindow, const char* AName, const QString& ACaption, int AWidth, int AHeight,
                             bool AWhite, TInfoBanner** ABanner) {
    AWindow.setObjectName(QString::fromLatin1(AName));
    AWindow.setWindowTitle(ACaption);
    AWindow.setFixedSize(AWidth, AHeight);
    if (AWhite) {
        // The Window colour is only painted when autoFillBackground is set.
        AWindow.setAutoFillBackground(true);
        QPalette colours = AWindow.palette();
        colours.setColor(QPalette::Window, Qt::white);
        AWindow.setPalette(colours);
    }
    auto* layout = new QVBoxLayout(&AWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    *ABanner = new TInfoBanner(&AWindow);
    layout->addWidget(*ABanner);
    return layout;
}

QPushButton* AddBottomButton(QDialog& AWindow, QVBoxLayout* ALayout, const char* AName, const QString& AText,
                             QWidget* ALeft) {
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(20, 6, 20, 12);
    auto* button = new QPushButton(AText, &AWindow);
    button->setObjectName(QString::fromLatin1(AName));
    button->setDefault(true);
    button->setMinimumWidth(100);
    // ALeft goes before the stretch and the button after it, which keeps the button at the right
    // end.
    if (ALeft) bottom->addWidget(ALeft);
    bottom->addStretch(1);
    bottom->addWidget(button);
    ALayout->addLayout(bottom);
    QObject::connect(button, &QPushButton::clicked, &AWindow, &QDialog::accept);
    return button;
}

QVBoxLayout* SetUpPictureDialog(QDialog& ADialog, const char* AName, const QString& ACaption, int AMainIcon) {
    ADialog.setObjectName(QString::fromLatin1(AName));
    ADialog.setWindowTitle(ACaption);
    // Turns off the window's context help button.
    ADialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QHBoxLayout(&ADialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TSidePicture(AMainIcon, &ADialog));
    auto* right = new QVBoxLayout();
    right->setContentsMargins(12, 10, 10, 10);
    // A stretch factor of 1 gives all extra width to the right part, since the picture has a fixed
    // width.
    layout->addLayout(right, 1);
    return right;
}

DialogButtons AddDialogButtons(QDialog& ADialog, QVBoxLayout* ALayout, const char* AConfirmName,
                               const QString& AConfirmText) {
    auto button = [&](const char* AName, const QString& AText) {
        auto* made = new QPushButton(AText, &ADialog);
        made->setObjectName(QString::fromLatin1(AName));
        return made;
    };
    // A braced initializer evaluates left to right, so the buttons are created in the order Help,
    // Cancel, Confirm.
    DialogButtons buttons{button("ButtonHelp", QStringLiteral("Help")), button("ButtonCancel", QStringLiteral("Cancel")),
                          button(AConfirmName, AConfirmText)};
    buttons.Help->setEnabled(false);
    buttons.Confirm->setDefault(true);
    auto* row = new QHBoxLayout();
    row->addWidget(buttons.Help);
    row->addStretch(1);
    row->addWidget(buttons.Cancel);
    row->addWidget(buttons.Confirm);
    ALayout->addLayout(row);
    QObject::connect(buttons.Cancel, &QPushButton::clicked, &ADialog, &QDialog::reject);
    QObject::connect(buttons.Confirm, &QPushButton::clicked, &ADialog, &QDialog::accept);
    return buttons;
}

void TInfoBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The banner's gradient runs diagonally across the strip, while the side picture's gradient
    // runs vertically.
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, PictureColor(0));
    gradient.setColorAt(1, PictureColor(1));
    painter.fillRect(rect(), gradient);
    const double margin = 22;
    // With a margin of 22, the ball is 150 - 44 = 106 pixels square, placed at (32, 22).
    PaintBeachBall(painter, QRectF(margin + 10, margin, height() - 2 * margin, height() - 2 * margin));
}

TSidePicture::TSidePicture(int AMainIcon, QWidget* AParent) : QWidget(AParent), FIcon(AMainIcon) {
    setFixedWidth(PictureWidth);
    setMinimumHeight(200);
}

void TSidePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, PictureColor(0));
    gradient.setColorAt(1, PictureColor(1));
    painter.fillRect(rect(), gradient);
    // The ball is 120 - 36 = 84 pixels wide at x = 18, which leaves 18 pixels on each side.
    const double ball = width() - 36;
    PaintBeachBall(painter, QRectF(18, 24, ball, ball));
    // Only a valid MainIcon index draws an icon. A negative or too-large value shows the ball
    // alone.
    if (FIcon >= 0 && FIcon < static_cast<int>(MainIcon::Count)) {
        // The command's own icon on a white disc, so that its dark strokes stay visible.
        const int size = 40;
        // The disc is 56 pixels, at x = (120 - 56) / 2 = 32 and y = 24 + 84 + 24 = 132.
        const QRect disc((width() - size - 16) / 2, 24 + static_cast<int>(ball) + 24, size + 16, size + 16);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawEllipse(disc);
        // Insetting by 8 on each side brings the 56-pixel disc down to the 40-pixel icon size.
        painter.drawImage(disc.adjusted(8, 8, -8, -8), DrawMainIcon(static_cast<MainIcon>(FIcon), size));
    }
}
