#pragma once
// The splash window shown while the program starts: a borderless 500 × 400 window centred on the
// screen with the picture "tavo.jpg" of the program folder (a drawn title when there is none or it
// cannot be read) and the version line InfoLine along its bottom edge. It fades in, stays two
// seconds, fades out once the main window is made, and is then hidden.
#include <QWidget>

class QLabel;

class TfmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int SplashWidth = 500;
    static constexpr int SplashHeight = 400;

    explicit TfmSplash(QWidget* AOwner = nullptr);

    // Opacity 0 to 240 in steps of 16, then 255, then the pause (events keep running).
    void FadeIn(int APauseMs = 2000);
    // Opacity 255 down to 15 in steps of 16, then hidden.
    void FadeOut();
    bool HasPicture() const { return !FPicture.isNull(); }
    // The splash picture of a file; a null image when it is missing, not a picture, or claims a
    // size no splash picture has.
    static QImage LoadPicture(const QString& APath);

    QLabel* InfoLine;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void SetOpacityStep(int AValue);
    QImage FPicture;
};
