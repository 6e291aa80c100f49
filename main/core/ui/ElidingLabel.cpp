/*
 * Draws a label's text cut at the right to the contents width while text() stays whole. The same
 * cut string decides both what is painted and the tooltip, so the whole text is offered exactly
 * when the drawn text differs from text().
 */
#include "main/core/ui/ElidingLabel.h"

#include "main/core/ui/PlainText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidingLabel::ElidingLabel(QWidget* AParent) : QLabel(AParent) {
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

QString ElidingLabel::ShownText() const {
    // qMax keeps the width passed to the cut at least 1 even when a layout leaves no room.
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(1, contentsRect().width()));
}

QString ElidingLabel::ShownToolTip() const {
    if (ShownText() == text()) return toolTip();
    // The whole text is the label's own (a file or channel name): a tip that never reads it as markup.
    return PlainToolTip(toolTip().isEmpty() ? text() : text() + QLatin1Char('\n') + toolTip());
}

// The width asked for is one ellipsis plus margins, so a layout can squeeze the label down to
// that; the height stays QLabel's.
QSize ElidingLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

bool ElidingLabel::event(QEvent* AEvent) {
    // Only tooltip events are taken; returning true marks them handled, so QLabel never shows a
    // tooltip of its own.
    if (AEvent->type() != QEvent::ToolTip) return QLabel::event(AEvent);
    const QString tip = ShownToolTip();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent*>(AEvent)->globalPos(), tip, this);
    return true;
}

void ElidingLabel::paintEvent(QPaintEvent* /*AEvent*/) {
    QPainter painter(this);
    drawFrame(&painter);
    // Paints ShownText, not text(), after the frame, so the drawn string is always the cut one.
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}
