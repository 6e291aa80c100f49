/*
 * Defines the shared marker-action list; each QPointer entry turns null once its action is
 * deleted.
 */
#include "main/core/ui/MarkerActionList.h"

QList<QPointer<QAction>> MarkerActionList;
