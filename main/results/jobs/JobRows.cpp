/*
 * Paints the 16-pixel state icons of the job list and gives the list its captions and row lookups.
 * The icons are drawn once, on the first JobImage call, into a static vector: two plain discs, a
 * cross, a tick, a play triangle and one wheel frame for each index from ImageFirstFrame to
 * ImageLastFrame. Each row keeps its job id under JobIdRole in the Process column, and FindJobRow
 * and JobIdOfRow both read it there.
 */
#include "main/results/jobs/JobRows.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavo::Jobs {
namespace {

constexpr int ImageSize = 16;

QPixmap Disc(const QColor& AFill) {
    QPixmap pixmap(ImageSize, ImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AFill.darker(150), 1));
    painter.setBrush(AFill);
    // The 1.5-pixel inset keeps the one-pixel antialiased outline inside the pixmap: 1.5 + 13 =
    // 14.5 of 16.
    painter.drawEllipse(QRectF(1.5, 1.5, ImageSize - 3, ImageSize - 3));
    return pixmap;
}

QPixmap Cross() {
    QPixmap pixmap = Disc(QColor(200, 30, 30));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return pixmap;
}

QPixmap Tick() {
    QPixmap pixmap = Disc(QColor(30, 150, 50));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF points[] = {{4.5, 8.5}, {7, 11}, {11.5, 5.5}};
    painter.drawPolyline(points, 3);
    return pixmap;
}

QPixmap Play() {
    QPixmap pixmap = Disc(QColor(40, 90, 200));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF points[] = {{6, 4.5}, {11.5, 8}, {6, 11.5}};
    painter.drawPolygon(points, 3);
    return pixmap;
}

// One frame of the running wheel: twelve spokes, the lit one (and a fading tail behind it)
// advancing one spoke per frame.
QPixmap WheelFrame(int AFrame) {
    QPixmap pixmap(ImageSize, ImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // One spoke per animation frame, so each frame lights the next spoke.
    const int spokes = ImageLastFrame - ImageFirstFrame + 1;
    for (int k = 0; k < spokes; ++k) {
        // How many frames spoke k is behind the lit one; adding spokes keeps the value
        // non-negative before the modulo. With 12 spokes and frame 2: spoke 2 gives 0 (shade 40),
        // spoke 1 gives 1 (85), spoke 0 gives 2 (130), spoke 11 gives 3 (175), and all others get
        // 210.
        const int behind = (AFrame - k + spokes) % spokes;
        const int shade = behind < 4 ? 40 + behind * 45 : 210;
        painter.setPen(QPen(QColor(shade, shade, std::min(255, shade + 40)), 1.6, Qt::SolidLine, Qt::RoundCap));
        const double angle = k * 2 * M_PI / spokes;
        const QPointF centre(7.5, 7.5);
        // (sin, -cos) in y-down coordinates puts angle 0 straight up and turns clockwise; each
        // spoke runs from radius 3.2 to 6.6 around the centre.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * 3.2, centre + direction * 6.6);
    }
    return pixmap;
}

std::vector<QIcon> MakeImages() {
    std::vector<QIcon> images(JobImageCount);
    images[0] = QIcon(Disc(QColor(190, 190, 190)));
    images[1] = QIcon(Disc(QColor(120, 160, 220)));
    images[ImageFailed] = QIcon(Cross());
    images[ImageFinished] = QIcon(Tick());
    images[ImageStarted] = QIcon(Play());
    for (int i = ImageFirstFrame; i <= ImageLastFrame; ++i) images[i] = QIcon(WheelFrame(i - ImageFirstFrame));
    return images;
}

} // namespace

QStringList JobColumnCaptions() {
    return {QStringLiteral("Process"),  QStringLiteral("Filename"), QStringLiteral("Start"), QStringLiteral("End"),
            QStringLiteral("Duration"), QStringLiteral("State"),    QStringLiteral("Norm")};
}

QIcon JobImage(int AIndex) {
    // Made on first use: pixmaps need the application object.
    static const std::vector<QIcon> images = MakeImages();
    // Indices outside the image range give an empty icon instead of reading past the vector.
    if (AIndex < 0 || AIndex >= JobImageCount) return QIcon();
    return images[AIndex];
}

int FindJobRow(const QStandardItemModel& AList, int AJobId) {
    for (int row = 0; row < AList.rowCount(); ++row)
        if (AList.index(row, ColumnProcess).data(JobIdRole).toInt() == AJobId) return row;
    // -1 when no row carries the id.
    return -1;
}

int JobIdOfRow(const QModelIndex& AIndex) {
    return AIndex.siblingAtColumn(ColumnProcess).data(JobIdRole).toInt();
}

double ClampedPercent(double APercent) {
    // The !(x > 0) form sends NaN as well as zero and negatives to 0; values above 100 are cut to
    // 100, so 150 gives 100.
    if (!(APercent > 0)) return 0;
    return std::min(APercent, 100.0);
}

} // namespace Tavo::Jobs
