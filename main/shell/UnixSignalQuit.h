#pragma once
// Turns SIGTERM and SIGINT into an orderly close of the main window, so that a desktop logout or
// a terminal's Ctrl+C shuts the program down through the same path as the Quit command, from the
// main loop (QuitRequests.h) whatever dialog is open when it comes.
class QWidget;

void InstallUnixSignalQuit(QWidget* AMainWindow);
