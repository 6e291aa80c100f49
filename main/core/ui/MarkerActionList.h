#pragma once
// The main window's marker actions, one per marker definition in the order of the definitions
// (each with the definition's index as its data). The list does not own them: the marker-menu
// builder frees them and empties the list before it makes new ones.
#include <QAction>
#include <QList>
#include <QPointer>

extern QList<QPointer<QAction>> MarkerActionList;
