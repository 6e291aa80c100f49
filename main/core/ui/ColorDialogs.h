#pragma once
// The program's colour dialog. ExecColorDialog is the one place where a colour dialog waits for a
// person: tests install an answer function instead, which sees the dialog as it was set up (its
// current colour and options) and answers the colour chosen, or nothing for Cancel.
#include <QColor>
#include <QColorDialog>

#include <functional>
#include <optional>

class QWidget;

// Runs a colour dialog owned by AOwner that starts at AInitial and offers every colour (the
// custom-colour part open). The colour chosen, or nothing when the user cancelled.
std::optional<QColor> ExecColorDialog(QWidget* AOwner, const QColor& AInitial);

// What answers ExecColorDialog: a person at the dialog by default, or the installed function (an
// empty function goes back to the person). Returns the previous function.
using ColorDialogAnswer = std::function<std::optional<QColor>(QColorDialog&)>;
ColorDialogAnswer InstallColorDialogAnswer(ColorDialogAnswer AAnswer);
