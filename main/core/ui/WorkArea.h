#pragma once
// The free work area of the MDI area: the part that windows the program opens, restores or places
// may take. Minimised windows wait in rows along the bottom of the area (the permanent windows
// among them, and two of those have no command that brings them back), so the free area is the room
// above those rows; a window placed there never covers a minimised window's title bar. Every
// placement of an MDI child goes through PlaceInFreeArea, and the window commands (tile, cascade)
// arrange in FreeWorkArea. Rectangles are in the coordinates of the area's viewport. Main thread only.
#include <QRect>

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The room of an area above minimised windows with the given frames: the area's top down to the
// highest minimised window. It keeps at least the upper half of the area, so that an area crowded
// with minimised windows still leaves room to work in (windows then cover the upper rows).
QRect FreeRoom(const QRect& AArea, const std::vector<QRect>& AMinimised);

// The free room of an MDI area: its viewport above the visible minimised sub-windows where they
// stand now. Empty for a null area.
QRect FreeWorkArea(const QMdiArea* AArea);

// A frame moved, and shrunk where it is larger, so that all of it lies in the room.
QRect FitInRoom(const QRect& AFrame, const QRect& ARoom);

// Moves a sub-window, shrunk where it is larger, wholly into its area's free room: on a laptop
// screen a window the area placed beside the others would else hang off the edge or cover the
// minimised windows. Maximised and minimised windows, and a window outside any area, stay as they are.
void PlaceInFreeArea(QMdiSubWindow* AWindow);

// From now on, whenever the sub-window is restored from minimised (by the program or by its title
// bar's button), it is placed in the free room again: the geometry it had before may cover rows of
// minimised windows that came since.
void PlaceWhenRestored(QMdiSubWindow* AWindow);

// Restores a minimised or hidden sub-window to the normal state, places it, raises it and makes it
// the area's active window; a maximised or normal window stays in its state.
void BringToFront(QMdiSubWindow* AWindow);

// Brings the window that shows AWidget to the front before the program asks about it: its
// sub-window as BringToFront does, and the top-level window it lives in unminimised, raised and
// activated. With several windows of one recording open, the window asked about is the one in sight.
void BringWindowOfToFront(QWidget* AWidget);
