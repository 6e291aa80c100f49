/*
 * Builds a panel from a checkable, bold tool button stacked over a body widget in a vertical
 * layout with no margins. The button's checked state is the expanded state. Toggling it switches
 * the arrow, shows or hides the body and emits ExpandedChanged. SetExpanded goes through the same
 * toggled path, so setting the state it already has emits nothing.
 */
#include "main/spectral/ui/ExpandablePanel.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace Tavo {

ExpandablePanel::ExpandablePanel(const QString& ACaption, QWidget* AParent) : QWidget(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FCaption = new QToolButton(this);
    FCaption->setText(ACaption);
    FCaption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FCaption->setCheckable(true);
    FCaption->setChecked(true);
    FCaption->setArrowType(Qt::DownArrow);
    FCaption->setAutoRaise(true);
    FCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = FCaption->font();
    bold.setBold(true);
    FCaption->setFont(bold);
    FBody = new QWidget(this);
    layout->addWidget(FCaption);
    // Stretch 1 lets the body take any extra height while it is shown.
    layout->addWidget(FBody, 1);
    connect(FCaption, &QToolButton::toggled, this, [this](bool AOn) {
        FCaption->setArrowType(AOn ? Qt::DownArrow : Qt::RightArrow);
        FBody->setVisible(AOn);
        emit ExpandedChanged(AOn);
    });
}

bool ExpandablePanel::Expanded() const { return FCaption->isChecked(); }

void ExpandablePanel::SetExpanded(bool AExpanded) { FCaption->setChecked(AExpanded); }

} // namespace Tavo
