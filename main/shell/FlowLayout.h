#pragma once
// A layout that places its widgets in rows and starts a new row when the next one does not fit, so
// the tool bars stay whole on a narrow screen instead of hiding commands behind an extension menu.
#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* AParent, int AMargin, int AHorizontalSpacing, int AVerticalSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* AItem) override;
    int count() const override;
    QLayoutItem* itemAt(int AIndex) const override;
    QLayoutItem* takeAt(int AIndex) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int AWidth) const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& ARect) override;
    QSize sizeHint() const override;

private:
    int DoLayout(const QRect& ARect, bool ATestOnly) const;
    QList<QLayoutItem*> FItems;
    int FHorizontalSpacing;
    int FVerticalSpacing;
};
