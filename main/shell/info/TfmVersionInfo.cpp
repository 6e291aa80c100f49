/*
 * Reads a release notes file into entries and builds one two-column panel per entry inside a
 * scroll box, keeping in FEntries what it made. ReadTextLines splits the file into lines,
 * ParseReleaseNotes groups them into ReleaseNote values, and ShowReleaseNotes gives each item a
 * row whose height comes from ItemRowHeight. ItemRowHeight measures against ScrollBoxWidth, which
 * is built from the window's constants rather than the live width. The constructor must have run
 * first, since ShowReleaseNotes fills FContent's layout, which ends in a stretch that keeps the
 * panels at the top.
 */
#include "main/shell/info/TfmVersionInfo.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/Versions.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/TextCodec.h"
#include "main/shell/info/InfoPictures.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Panel backgrounds: light grey for the first, third, ... entry, white for the others.
const QColor OddPanelColor(248, 248, 248);
const QColor EvenPanelColor(255, 255, 255);
// Item texts of entries the user knows already.
const QColor GrayTextColor(109, 109, 109);

// One entry's panel: its rows stacked, each a title cell (15 %) and an item cell (85 %).
class TReleasePanel : public QWidget {
public:
    explicit TReleasePanel(QWidget* AParent) : QWidget(AParent) {}
    // Each call grows the fixed height by the row's height, so rows of 36 and 18 pixels make a
    // 54-pixel panel that the scroll box's layout never stretches.
    void AddRow(QLabel* ALeft, QLabel* ARight, int AHeight) {
        FRows.push_back({ALeft, ARight, AHeight});
        FHeight += AHeight;
        setFixedHeight(FHeight);
    }

protected:
    // The panel has no layout, so the rows are placed by hand, each one where the previous ended.
    // The title column is width × 0.15 rounded, e.g. 101 of 675 pixels, leaving 574 for the item.
    void resizeEvent(QResizeEvent*) override {
        const int left = static_cast<int>(std::lround(width() * 0.15));
        int y = 0;
        for (const Row& row : FRows) {
            row.Left->setGeometry(0, y, left, row.Height);
            row.Right->setGeometry(left, y, width() - left, row.Height);
            y += row.Height;
        }
    }

private:
    struct Row {
        QLabel* Left;
        QLabel* Right;
        int Height;
    };
    QList<Row> FRows;
    int FHeight = 0;
};

} // namespace

QStringList ReadTextLines(const QString& AFileName) {
    const std::string text = Tavo::DecodeText(Tavo::ReadWholeFile(AFileName.toStdString()));
    // "\r\n" is tried first, so a CR LF pair counts as one break: "a\r\nb\n" gives "a", "b" and an
    // empty last part.
    QStringList lines = QString::fromStdString(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A final line break ends the last line; it opens no empty one.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// A "#" line opens a note and a "-" line joins the latest one; a "-" line before any "#" line is
// dropped. In "# 3.9.3 (Rudna, 08/2020)" the "(" is at index 8, so the title is "3.9.3 " with its
// trailing space kept, and the version text is " 3.9.3 " before trimming.
QList<ReleaseNote> ParseReleaseNotes(const QStringList& ALines) {
    QList<ReleaseNote> notes;
    for (const QString& line : ALines) {
        if (line.startsWith(QLatin1Char('#'))) {
            const qsizetype bracket = line.indexOf(QLatin1Char('('));
            const qsizetype end = bracket < 0 ? line.size() : bracket;
            ReleaseNote note;
            // For the line "#", end is 1; std::max turns the length -1 into 0, so the title and
            // the version text are both empty.
            note.Title = line.mid(2, std::max<qsizetype>(0, end - 2));
            int major = 0, minor = 0, release = 0;
            TfmVersionInfo::ParseVersion(line.mid(1, std::max<qsizetype>(0, end - 1)).trimmed(), major, minor, release);
            note.PackedVersion = TfmVersionInfo::PackVersion(major, minor, release);
            notes << note;
        } else if (line.startsWith(QLatin1Char('-')) && !notes.isEmpty()) {
            notes.last().Items << line.mid(2);
        }
    }
    return notes;
}

// If Tavo::ParseVersion throws, the references keep their old values, since they are written only
// after it returns.
void TfmVersionInfo::ParseVersion(const QString& AText, int& AMajor, int& AMinor, int& ARelease) {
    std::int32_t major = 0, minor = 0, release = 0;
    Tavo::ParseVersion(AText.toStdString(), major, minor, release);
    AMajor = major;
    AMinor = minor;
    ARelease = release;
}

int TfmVersionInfo::PackVersion(int AMajor, int AMinor, int ARelease) {
    return Tavo::PackVersion(AMajor, AMinor, ARelease);
}

TfmVersionInfo::TfmVersionInfo(QWidget* AOwner) : QDialog(AOwner) {
    TInfoBanner* banner = nullptr;
    QVBoxLayout* layout = SetUpInfoWindow(*this, "fmVersionInfo", QStringLiteral("Version info"), ClientWidth,
                                          ClientHeight, true, &banner);
    Label2 = banner->AddLabel("Label2", QStringLiteral("TAVO"), InfoFont(40, true));
    Label1 = banner->AddLabel("Label1", QStringLiteral("Version information"), InfoFont(18));

    // The content follows the viewport's width and no horizontal bar is shown; a single scroll
    // step moves one 18-pixel line.
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->verticalScrollBar()->setSingleStep(LineHeight);
    FContent = new QWidget(ScrollBox);
    FContent->setObjectName(QStringLiteral("ScrollBoxContent"));
    FContent->setAutoFillBackground(true);
    FContent->setPalette(palette());
    auto* entries = new QVBoxLayout(FContent);
    entries->setContentsMargins(ScrollMargin, ScrollMargin, ScrollMargin, ScrollMargin);
    entries->setSpacing(0);
    entries->addStretch(1);
    ScrollBox->setWidget(FContent);
    layout->addWidget(ScrollBox, 1);

    ButtonContinue = AddBottomButton(*this, layout, "ButtonContinue", QStringLiteral("Continue"));
}

int TfmVersionInfo::ScrollBoxWidth() const {
    // The scroll box spans the window; its panels lose the inner margins and the scroll bar.
    return ClientWidth - 2 * ScrollMargin - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox);
}

// The text is measured on one line and divided by the item column's width. If ScrollBoxWidth()
// gives 675, the column is 573.75, and a 700-pixel text needs ceil(1.22) = 2 lines, 36 pixels; an
// empty text gives 0.
int TfmVersionInfo::ItemRowHeight(const QString& AText) const {
    const QFontMetricsF measure(InfoFont(12, true));
    const double width = measure.horizontalAdvance(AText);
    return static_cast<int>(std::ceil(width / (ScrollBoxWidth() * 0.85))) * LineHeight;
}

// Appends to what earlier calls made, so colours and object names go on counting from
// FEntries.size(). The comparison is strict: the entry of the very version passed in is not new.
void TfmVersionInfo::ShowReleaseNotes(const QString& AFileName, int APackedVersion) {
    // Everything is read and checked before the first panel is made.
    const QList<ReleaseNote> notes = ParseReleaseNotes(ReadTextLines(AFileName));
    auto* entries = static_cast<QVBoxLayout*>(FContent->layout());
    for (const ReleaseNote& note : notes) {
        EntryView view;
        view.IsNew = APackedVersion < note.PackedVersion;
        const QColor titleColor = view.IsNew ? QColor(Qt::red) : QColor(Qt::black);
        const QColor itemColor = view.IsNew ? palette().color(QPalette::ButtonText) : GrayTextColor;

        auto* panel = new TReleasePanel(FContent);
        panel->setObjectName(QStringLiteral("Entry%1").arg(FEntries.size() + 1));
        panel->setAutoFillBackground(true);
        QPalette background = panel->palette();
        background.setColor(QPalette::Window, FEntries.size() % 2 == 0 ? OddPanelColor : EvenPanelColor);
        panel->setPalette(background);
        // An entry without items never reaches AddRow and keeps this height of 0.
        panel->setFixedHeight(0);
        for (qsizetype i = 0; i < note.Items.size(); ++i) {
            // The notes are a file's text, shown as they stand.
            auto* left = new QLabel(i == 0 ? note.Title : QString(), panel);
            left->setTextFormat(Qt::PlainText);
            left->setFont(InfoFont(16, true));
            left->setAlignment(Qt::AlignCenter);
            QPalette leftColours = left->palette();
            leftColours.setColor(QPalette::WindowText, titleColor);
            left->setPalette(leftColours);
            auto* right = new QLabel(note.Items.at(i), panel);
            right->setTextFormat(Qt::PlainText);
            right->setFont(InfoFont(12));
            right->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            right->setWordWrap(true);
            QPalette rightColours = right->palette();
            rightColours.setColor(QPalette::WindowText, itemColor);
            right->setPalette(rightColours);
            panel->AddRow(left, right, ItemRowHeight(note.Items.at(i)));
            if (i == 0) view.Title = left;
            view.Items << right;
        }
        view.Panel = panel;
        // Below the previous entry, above the closing stretch.
        entries->insertWidget(entries->count() - 1, panel);
        FEntries << view;
    }
}
