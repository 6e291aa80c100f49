#pragma once
// The program's drawn pictures of its information windows and dialogs: the beach ball that stands
// for the program (also on the splash window), the 150-pixel header strip of the welcome, version
// information and about windows, and the narrow picture on the left of the export and import
// dialogs. Drawn in code, so they need no picture files and stay sharp at every size.
#include <QColor>
#include <QRectF>
#include <QWidget>

class QDialog;
class QLabel;
class QPainter;
class QPushButton;
class QVBoxLayout;

// A beach ball of a reverse fault in the rectangle: white with red compressional quadrants and a
// white outline.
void PaintBeachBall(QPainter& APainter, const QRectF& ABall);
// The dark blue of the program's pictures, from top (0) to bottom (1).
QColor PictureColor(double APosition);

// The header strip: a dark blue gradient with the beach ball on the left. Its labels go into
// TextLayout (white text on the strip).
class TInfoBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int BannerHeight = 150;

    explicit TInfoBanner(QWidget* AParent);
    QVBoxLayout* TextLayout() const { return FText; }
    // A label of the given font in the strip's text column (labels stack, centred vertically).
    QLabel* AddLabel(const char* AName, const QString& AText, const QFont& AFont);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QVBoxLayout* FText;
};

// The narrow picture on the left of a dialog: the gradient with the beach ball and the given icon
// of the main window (MainIcon as an integer) below it.
class TSidePicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureWidth = 120;

    TSidePicture(int AMainIcon, QWidget* AParent);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    int FIcon;
};

// Sets up a dialog with the side picture of a main-window icon on its left: object name, caption,
// no context help. Answers the layout of the dialog's right part (its controls go there).
QVBoxLayout* SetUpPictureDialog(QDialog& ADialog, const char* AName, const QString& ACaption, int AMainIcon);
// The bottom row of such a dialog: "Help" (disabled) on the left, "Cancel" (rejects) and the
// confirming button (accepts, default) on the right.
struct DialogButtons {
    QPushButton* Help;
    QPushButton* Cancel;
    QPushButton* Confirm;
};
DialogButtons AddDialogButtons(QDialog& ADialog, QVBoxLayout* ALayout, const char* AConfirmName,
                               const QString& AConfirmText);

// A label font of the information windows: Arial of the pixel size, bold when asked.
QFont InfoFont(int APixelSize, bool ABold = false);

// Sets up an information window: object name, caption, fixed client size, and a white background
// when asked. Answers its top-level layout (no margins, no spacing), holding the header strip.
QVBoxLayout* SetUpInfoWindow(QDialog& AWindow, const char* AName, const QString& ACaption, int AWidth, int AHeight,
                             bool AWhite, TInfoBanner** ABanner);
// The window's button (accepting it) at the right of a bar at the bottom, with ALeft (when given)
// at its left end.
QPushButton* AddBottomButton(QDialog& AWindow, QVBoxLayout* ALayout, const char* AName, const QString& AText,
                             QWidget* ALeft = nullptr);
