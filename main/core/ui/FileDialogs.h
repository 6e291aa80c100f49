#pragma once
// Factories of the program's file dialogs. The dialog is made, set up and returned, not shown;
// the caller runs it and frees it (otherwise it goes with its owner).
#include <QFileDialog>
#include <QString>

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
