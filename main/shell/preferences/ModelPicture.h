#pragma once
// The sketch on the simple velocity model page: a dipping layer boundary, the source below, a
// station at the surface and the three rays whose velocities the page sets (direct wave in green,
// the refracted waves along the top and the bottom of the layer in blue and red, as the rows of
// the page are tinted).
#include <QWidget>

class ModelPicture : public QWidget {
    Q_OBJECT
public:
    explicit ModelPicture(QWidget* AParent = nullptr);
    QSize sizeHint() const override { return {420, 150}; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};
