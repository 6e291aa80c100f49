#include "main/core/ui/PlainText.h"

#include <QTextDocument>

QString PlainToolTip(const QString& AText) {
    if (AText.isEmpty()) return AText;
    return Qt::convertFromPlainText(AText, Qt::WhiteSpaceNormal);
}
