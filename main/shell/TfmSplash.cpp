/*
 * Builds and shows the splash window. The constructor loads the picture once through LoadPicture
 * and lays out the version line. paintEvent draws either that picture or a drawn title. FadeIn and
 * FadeOut step the window opacity through SetOpacityStep. The fades run on the caller's thread and
 * let events run themselves, so the window repaints while the start-up code that calls them is
 * still busy.
 */
#include "main/shell/TfmSplash.h"

#include "main/core/BuildInfo.h"
#include "main/core/platform/Folders.h"
#include "main/shell/info/InfoPictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Opacity rises or falls by 16 of 255 per step, so each fade takes 16 steps, and each step sleeps
// FadeSleepMs after letting events run.
constexpr int FadeStep = 16;
constexpr unsigned long FadeSleepMs = 1;

} // namespace

// reader.size() reads only the header, so a missing or unknown file gives an invalid size and is
// refused before anything is decoded. setAutoTransform turns the picture by its stored
// orientation.
QImage TfmSplash::LoadPicture(const QString& APath) {
    QImageReader reader(APath);
    reader.setAutoTransform(true);
    // A picture larger than any screen is no splash picture; refusing it keeps a broken file from
    // taking the memory of its claimed size.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 8192 || size.height() > 8192) return {};
    QImage image = reader.read();
    return image.isNull() ? QImage() : image;
}

TfmSplash::TfmSplash(QWidget* AOwner) : QWidget(AOwner, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fmSplash"));
    // The fixed size matters because the drawing below places the title and subtitle at fixed
    // heights of a 400-pixel window.
    setFixedSize(SplashWidth, SplashHeight);
    setAttribute(Qt::WA_TranslucentBackground, false);
    FPicture = LoadPicture(QString::fromStdString(Tavo::GetDirectory(Tavo::dkProgram, "tavo.jpg")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 8);
    // The stretch above the label pushes InfoLine down to the bottom edge, 8 pixels above it and
    // 12 from each side.
    layout->addStretch(1);
    InfoLine = new QLabel(this);
    InfoLine->setObjectName(QStringLiteral("InfoLine"));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(13);
    InfoLine->setFont(font);
    InfoLine->setAttribute(Qt::WA_TranslucentBackground);
    InfoLine->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    InfoLine->setText(QStringLiteral("Version %1 (%2)")
                          .arg(QString::fromUtf8(Tavo::BuildInfo::VersionText), QString::fromUtf8(Tavo::BuildInfo::CodeName)));
    layout->addWidget(InfoLine);

    // The window is centred in the primary screen's available geometry, which leaves out its task
    // bars; without a screen the window stays where it was created.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(SplashWidth / 2, SplashHeight / 2));
}

void TfmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!FPicture.isNull()) {
        // Stretched proportionally over the whole window, centred.
        painter.fillRect(rect(), Qt::black);
        // Example: a 1000 × 600 picture becomes 500 × 300 and stands at y 50, with black bands of
        // 50 pixels above and below.
        const QSize size = FPicture.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, FPicture);
        return;
    }
    // Without a picture, the window gets a dark blue gradient from top to bottom, the beach ball,
    // the title and the subtitle.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(22, 52, 92));
    gradient.setColorAt(1, QColor(8, 20, 40));
    painter.fillRect(rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    // A beach ball of a reverse fault, the program's subject.
    PaintBeachBall(painter, QRectF(width() / 2.0 - 70, 70, 140, 140));
    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPixelSize(54);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 225, width(), 70), Qt::AlignCenter, QStringLiteral("TAVO"));
    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.setPen(QColor(200, 215, 235));
    painter.drawText(QRect(0, 295, width(), 30), Qt::AlignCenter,
                     QStringLiteral("Seismic moment tensor and source parameters assessment"));
}

void TfmSplash::SetOpacityStep(int AValue) {
    setWindowOpacity(AValue / 255.0);
    // Letting events run here is what repaints the window at its new opacity; without it only the
    // last step of a fade would be seen.
    QCoreApplication::processEvents();
    QThread::msleep(FadeSleepMs);
}

void TfmSplash::FadeIn(int APauseMs) {
    setWindowOpacity(0);
    show();
    // The steps are 0, 16, …, 240. Full opacity is set on its own afterwards because 255 is not a
    // multiple of 16.
    for (int v = 0; v <= 240; v += FadeStep) SetOpacityStep(v);
    setWindowOpacity(1.0);
    repaint();
    QElapsedTimer pause;
    pause.start();
    // The pause keeps events running in slices of at most 50 ms, so the splash stays painted; a
    // pause of 0 or less returns at once.
    while (pause.elapsed() < APauseMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

void TfmSplash::FadeOut() {
    // The steps are 255, 239, …, 15, sixteen in all.
    for (int v = 255; v >= 15; v -= FadeStep) SetOpacityStep(v);
    setWindowOpacity(0);
    // Hidden rather than left transparent: a transparent window would still take clicks.
    hide();
}
