/*
 * Draws a black fixed-width strip with a wheel of dots. A QTimer advances the frame every 80 ms,
 * wrapping at FrameCount, and then repaints the panel. Each dot is shaded by how far it lies
 * behind the current frame, and all dots are a flat grey while the timer is stopped.
 */
#include "main/core/ui/BusyAnimation.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int PanelWidth = 116;
constexpr int FrameMilliseconds = 80;
} // namespace

BusyAnimation::BusyAnimation(QWidget* AParent) : QWidget(AParent) {
    setFixedWidth(PanelWidth);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    FTimer.setInterval(FrameMilliseconds);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // The frame wraps after the last dot, so 11 goes back to 0.
        FFrame = (FFrame + 1) % FrameCount;
        update();
    });
}

void BusyAnimation::Start() {
    // The guard stops a second Start from restarting the timer's interval.
    if (!FTimer.isActive()) FTimer.start();
}

void BusyAnimation::Stop() { FTimer.stop(); }

void BusyAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // For a 116x150 panel the radius is 34.8 and the dot radius about 7.66.
    const double radius = qMin(width(), height()) * 0.3;
    const double dot = radius * 0.22;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < FrameCount; ++i) {
        const double angle = 2 * M_PI * i / FrameCount;
        // The dot of the current frame is brightest; the trail behind it fades.
        const int age = (FFrame - i + FrameCount) % FrameCount;
        // Age 0 gives 255 and age 11 gives 57, the dimmest dot of the trail.
        const int level = IsRunning() ? 255 - age * 18 : 90;
        painter.setBrush(QColor(level, level, level));
        painter.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), dot, dot);
    }
}
