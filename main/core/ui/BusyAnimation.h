#pragma once
// The animation panel of the busy and progress boxes: a black strip with a turning wheel of dots,
// running while the box is up so the user sees the program is alive.
#include <QTimer>
#include <QWidget>

class BusyAnimation : public QWidget {
    Q_OBJECT
public:
    explicit BusyAnimation(QWidget* AParent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const { return FTimer.isActive(); }
    int Frame() const { return FFrame; }

    static constexpr int FrameCount = 12;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QTimer FTimer;
    int FFrame = 0;
};
