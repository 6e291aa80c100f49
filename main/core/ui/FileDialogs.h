#pragma once
// Factories of the program's file dialogs. The dialog is made, set up and returned, not shown;
// the caller runs it with ExecFileDialog and frees it (otherwise it goes with its owner).
//
// ExecFileDialog is the one place where a file dialog waits for a person: tests install an answer
// function instead, which sees the dialog as it was set up (title, folder, filters, file name)
// and answers the files chosen, or nothing for Cancel.
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

// Filters are written as description and mask pairs separated by "|", for example
// "Network files (*.ncf)|*.ncf|All files|*.*"; the filter index counts from 1.
QFileDialog* CreateSaveDialog(QWidget* AOwner, const QString& ATitle, const QString& AInitialFolder,
                              const QString& AFilter, const QString& ADefaultExtension, int AFilterIndex,
                              const QString& AFileName);
QFileDialog* CreateOpenDialog(QWidget* AOwner, const QString& ATitle, const QString& AInitialFolder,
                              const QString& AFilter, const QString& ADefaultExtension, int AFilterIndex,
                              const QString& AFileName);

// The "|"-separated filter as Qt name filters: "description (masks)" per pair, masks separated by
// blanks instead of ";".
QStringList NameFiltersOf(const QString& AFilter);

// Runs a dialog made above: the chosen files (absolute paths), empty when the user cancelled.
QStringList ExecFileDialog(QFileDialog& ADialog);
// What answers ExecFileDialog: a person at the dialog by default, or the installed function (an
// empty function goes back to the person). Returns the previous function.
using FileDialogAnswer = std::function<QStringList(QFileDialog&)>;
FileDialogAnswer InstallFileDialogAnswer(FileDialogAnswer AAnswer);
