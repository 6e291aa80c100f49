#include "main/core/ui/PlainText.h"

#include <QTextDocument>

QString PlainToolTip(const QString& AText) {
    // Text that would not be taken as markup stays as it is.
    if (!Qt::mightBeRichText(AText)) return AText;
    return Qt::convertFromPlainText(AText, Qt::WhiteSpaceNormal);
}
