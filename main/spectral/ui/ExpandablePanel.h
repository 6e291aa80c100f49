#pragma once
// A panel with a caption bar that folds its content away and back: a click on the caption shows or
// hides the body. The panel keeps the body's size hints while expanded and only the caption's when
// folded, so the layout around it gives the room to its neighbours.
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace Tavo {

class ExpandablePanel : public QWidget {
    Q_OBJECT
public:
    ExpandablePanel(const QString& ACaption, QWidget* AParent = nullptr);

    // The widget that holds the content; lay it out as any widget.
    QWidget* Body() const { return FBody; }
    QToolButton* Caption() const { return FCaption; }
    bool Expanded() const;
    void SetExpanded(bool AExpanded);

signals:
    void ExpandedChanged(bool AExpanded);

private:
    QToolButton* FCaption;
    QWidget* FBody;
};

} // namespace Tavo
