#pragma once
// A one-line label that shows as much of its text as fits, cut with an ellipsis at the end, and
// the whole text in its tooltip while it is cut. text() stays the whole text, so a label keeps
// what it was given whatever room a layout leaves it; a tooltip of its own is shown below the
// whole text. It asks a layout for room for its whole text but can be squeezed to almost nothing.
#include <QLabel>

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* AParent = nullptr);
    void SetFullText(const QString& AText) { setText(AText); }
    QString FullText() const { return text(); }
    // The text as drawn in the room the label has now.
    QString ShownText() const;
    // The tooltip shown now: the whole text while it is cut (with the label's own tooltip below
    // it), else the label's own tooltip.
    QString ShownToolTip() const;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
};
