#pragma once
// Quitting from the main loop only.
//
// A quit can be asked for while dialogs and questions run event loops of their own: a quit signal
// (a logout, Ctrl+C) comes whenever it comes, and a command inside a modal window may decide that
// the program is to close. Closing the main window there would free windows whose code still waits
// below the nested loop for its dialog to return (a seismogram window asking for its properties).
// A request therefore only marks the quit. The dialogs that are open, and those that open while the
// quit waits, are cancelled as Escape cancels them; a question that has Yes and No but no Cancel is
// left to the user, since no answer to it is safe to take for them. Once control is back in the main
// loop with nothing modal open, the main window is closed: it asks its usual questions (a modified
// seismogram window whether to save), Cancel there keeps the program, and anything else ends the
// main loop. Main thread only.
class QWidget;

// From now on, and while AMainWindow lives, quit requests for it close it from the main loop.
void InstallQuitRequests(QWidget* AMainWindow);

// Asks for AMainWindow to be closed and the program to end. A request while the close is already
// running is ignored. A window without installed requests (a test of a single window) is closed at
// once.
void RequestQuit(QWidget* AMainWindow);

// True from a request until the close it asked for begins.
bool QuitPending();
