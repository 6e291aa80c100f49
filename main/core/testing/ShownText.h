#pragma once
// What a person reads of a text that Qt shows in a label, a message box or a tool tip: Qt takes a
// text for markup when its format says so, or, in the automatic format (every tool tip), when
// Qt::mightBeRichText finds a tag; markup is read as the text it renders to.
#include <QLabel>
#include <QString>
#include <QTextDocument>

namespace Tavo::Testing {

inline QString ShownText(const QString& AText, Qt::TextFormat AFormat = Qt::AutoText) {
    const bool markup = AFormat == Qt::RichText || (AFormat == Qt::AutoText && Qt::mightBeRichText(AText));
    if (!markup) return AText;
    QTextDocument document;
    document.setHtml(AText);
    return document.toPlainText();
}

inline QString ShownText(const QLabel& ALabel) { return ShownText(ALabel.text(), ALabel.textFormat()); }

} // namespace Tavo::Testing
