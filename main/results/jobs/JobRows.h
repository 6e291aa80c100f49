#pragma once
// The rows of the processing list: one row per started job, seven columns, filled and updated by
// the job supervisor and shown by the processing window. The row carries the job's id (never
// reused) so that a command on a row reaches its job however the list has changed meanwhile.
#include <QIcon>
#include <QString>
#include <QStringList>

class QModelIndex;
class QStandardItemModel;

namespace Tavo::Jobs {

// Columns of the list.
enum JobColumn : int {
    ColumnProcess = 0,
    ColumnFileName = 1,
    ColumnStart = 2,
    ColumnEnd = 3,
    ColumnDuration = 4,
    ColumnState = 5,
    ColumnNorm = 6,
    JobColumnCount = 7,
};

// Data roles: the job id and the row image index on the Process cell, the progress percentage
// (0..100) on the State cell, from which the window draws the bar.
inline constexpr int JobIdRole = Qt::UserRole + 1;
inline constexpr int RowImageRole = Qt::UserRole + 2;
inline constexpr int PercentRole = Qt::UserRole + 3;

// Row images: 2 failed, 3 finished, 4 just started, 5..16 frames of the running animation.
inline constexpr int ImageFailed = 2;
inline constexpr int ImageFinished = 3;
inline constexpr int ImageStarted = 4;
inline constexpr int ImageFirstFrame = 5;
inline constexpr int ImageLastFrame = 16;
inline constexpr int JobImageCount = 17;

// State texts the window's commands compare with.
inline const QString StateActive = QStringLiteral("Active");
inline const QString StateFinished = QStringLiteral("Finished");
inline const QString StateError = QStringLiteral("Error");

// The column captions, in column order.
QStringList JobColumnCaptions();

// The small picture of a row image index (drawn in code, 16 x 16); an empty icon outside 0..16.
QIcon JobImage(int AIndex);

// The row of the job, or -1 when the list has none.
int FindJobRow(const QStandardItemModel& AList, int AJobId);
// The id of the job of a row (0 for a row without one).
int JobIdOfRow(const QModelIndex& AIndex);

// The percentage a progress counter stands for, kept within 0..100 (the worker ends above the
// counter's full scale).
double ClampedPercent(double APercent);

} // namespace Tavo::Jobs
