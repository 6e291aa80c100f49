#pragma once
// Texts that come from a file, a plug-in or a server are shown as they are, never as markup. Labels
// and message boxes take Qt::PlainText; a tool tip has no such switch (it takes any text that looks
// like markup as markup), so such a text gets converted into markup that shows it unchanged.
#include <QString>

QString PlainToolTip(const QString& AText);
