#pragma once
// The version information window: the release notes ("release.txt" of the program folder) as a
// list of version entries, those newer than the version the user ran before with a red title.
//
// Release notes file: a line beginning with "#" opens an entry ("# 3.9.3 (Rudna, 08/2020)": the
// title is the text from the third character up to the first "(", the version the trimmed text
// from the second character up to it, three integers separated by points); each line beginning
// with "-" inside an entry is one item (its text from the third character); other lines are
// ignored. A file that cannot be read, or an entry whose version is no such triple, throws, and
// nothing is shown (start-up then goes on without the window).
//
// Each entry is a panel of two columns (15 % title, 85 % items) in the scroll box, light grey for
// the first, third, ... entry and white for the others. An item's row is 18 pixels per line its
// text needs in the measuring font (Arial 12 pixels bold) at 85 % of the scroll box's width; an
// entry without items has a panel of height 0.
//
// Created per use with the main window as owner, filled, then shown modally. Main thread only.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;

// One version entry of the release notes.
struct ReleaseNote {
    QString Title;
    int PackedVersion = 0;
    QStringList Items;
};

// The entries of release notes lines in file order; throws OrvEConversionError for an entry line
// whose version is not three integers separated by points.
QList<ReleaseNote> ParseReleaseNotes(const QStringList& ALines);
// The lines of a text file (line ends LF, CR LF or CR; UTF-8 or Windows-1250); throws OrvEIOError
// when it cannot be read.
QStringList ReadTextLines(const QString& AFileName);

class TfmVersionInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 700;
    static constexpr int ClientHeight = 520;
    static constexpr int ScrollMargin = 5;
    static constexpr int LineHeight = 18;

    explicit TfmVersionInfo(QWidget* AOwner = nullptr);

    // Fills the scroll box from the release notes file; entries whose packed version is above
    // APackedVersion are new. Throws as the header says.
    void ShowReleaseNotes(const QString& AFileName, int APackedVersion);

    // Splits "3.9.3" at its first and second point into three integers; throws OrvEConversionError
    // for a part that is no integer.
    static void ParseVersion(const QString& AText, int& AMajor, int& AMinor, int& ARelease);
    // major x 65536 + minor x 256 + release.
    static int PackVersion(int AMajor, int AMinor, int ARelease);

    // The width of the scroll box's panels in the fixed window, against which the rows are measured
    // (known before the window is laid out).
    int ScrollBoxWidth() const;
    // The height of the row of an item text.
    int ItemRowHeight(const QString& AText) const;

    // What was made for each entry, in file order.
    struct EntryView {
        QWidget* Panel = nullptr;
        QLabel* Title = nullptr;        // the left label of the first row (null without items)
        QList<QLabel*> Items;
        bool IsNew = false;
    };
    const QList<EntryView>& Entries() const { return FEntries; }

    QLabel* Label1;
    QLabel* Label2;
    QScrollArea* ScrollBox;
    QPushButton* ButtonContinue;

private:
    QWidget* FContent;
    QList<EntryView> FEntries;
};
