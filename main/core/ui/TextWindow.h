#pragma once
// The text window: an MDI child that shows lines of text (modes 0 and 1) or a table (mode 2), used
// for text solutions, covariance matrices and the tables made from plot data. It is deleted when
// closed and reports window kind wkText while active.
#include "main/core/ui/MdiChild.h"

#include <QStringList>
#include <QWidget>

#include <string>

class QPlainTextEdit;
class QStackedLayout;
class QTableWidget;

class TfmTextWindow : public QWidget, public MdiChild {
    Q_OBJECT
public:
    // Text windows: 0 a plain text, 1 a printable text; 2 a table. Other modes show the text.
    enum : int { TextMode = 0, PrintableTextMode = 1, TableMode = 2 };
    // Columns of a table at most: data columns 0..255 fill grid columns 1..256 (column 0 numbers rows).
    static constexpr int MaxDataColumns = 256;
    // A formatted cell value is cut to this many characters.
    static constexpr int MaxCellText = 111;

    TfmTextWindow(QWidget* AOwner, int AMode);

    int Mode() const { return FMode; }
    WindowKind Kind() const override { return wkText; }

    // Writes the text (modes 0 and 1) or the table (mode 2: one line per row, every cell followed
    // by a tab) as UTF-8 with LF line ends, atomically. False when it cannot be written (the old
    // file then stays as it was, the reason in AError when given); other modes write nothing and
    // answer true.
    bool SaveToFile(const QString& APath, std::string* AError = nullptr) const;
    // The lines SaveToFile writes.
    QStringList ContentLines() const;

    // Grows the table to hold data column AColumn and data row ARow (negative: the minimum of one).
    void EnsureGridSize(int AColumn, int ARow);
    // Fills grid column AColumn + 1: the header in row 0 and ACount values from row AStartRow + 1,
    // each formatted with AFormat, a C format holding exactly one floating-point conversion
    // ("%1.4e"). Data columns from MaxDataColumns on, and other formats, fill nothing (false).
    bool FillGridColumn(const QString& AHeader, int AColumn, const double* AValues, int ACount, int AStartRow,
                        const char* AFormat);

    // The size that shows the lines in the text editor: the widest line whole and every line,
    // never below the window's own 600 x 300.
    QSize SizeForLines(const QStringList& ALines) const;

    QPlainTextEdit* Memo;
    QTableWidget* Grid;

private:
    int FMode;
    QStackedLayout* FLayout;
};

// True for a C format with exactly one floating-point conversion (flags, width and precision
// allowed, no '*', no length modifier) and nothing else but text and "%%".
bool IsSingleFloatFormat(const char* AFormat);
// AValue formatted with AFormat (checked with IsSingleFloatFormat; empty when it fails), at most
// TfmTextWindow::MaxCellText characters.
QString FormatCellValue(const char* AFormat, double AValue);

// The lines with the report markup removed (each "@" with the character after it; a lone "@" at a
// line's end goes too).
QStringList StripMarkupLines(const QStringList& ALines);

// Opens a new text window in the main window's MDI area with a copy of the lines (markup removed
// when asked; the caller's list is not changed) and the caption. Returns the window.
TfmTextWindow* ShowTextWindow(int AMode, const QStringList& ALines, const QString& ACaption, bool AStripMarkup);
