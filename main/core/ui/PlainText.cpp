#include "main/core/ui/PlainText.h"

#include <QTextDocument> // Qt::mightBeRichText

QString PlainToolTip(const QString& AText) {
    // Text that would not be taken as markup stays as it is.
    if (!Qt::mightBeRichText(AText)) return AText;
    // Markup that shows the text unchanged: escaped, its line breaks kept, and every blank that
    // markup would fold away (at the start or end of a line, or after another blank) a fixed one,
    // so that the text still wraps at single blanks.
    QString html = QStringLiteral("<p>");
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c == QLatin1Char('\n')) {
            html += QLatin1String("<br/>");
        } else if (c == QLatin1Char(' ')) {
            const bool lineStart = i == 0 || AText[i - 1] == QLatin1Char('\n') || AText[i - 1] == QLatin1Char(' ');
            const bool lineEnd = i + 1 == AText.size() || AText[i + 1] == QLatin1Char('\n');
            html += lineStart || lineEnd ? QLatin1String("&nbsp;") : QLatin1String(" ");
        } else if (c == QLatin1Char('<')) {
            html += QLatin1String("&lt;");
        } else if (c == QLatin1Char('>')) {
            html += QLatin1String("&gt;");
        } else if (c == QLatin1Char('&')) {
            html += QLatin1String("&amp;");
        } else {
            html += c;
        }
    }
    return html + QLatin1String("</p>");
}
