#pragma once
// Turns SIGTERM and SIGINT into an orderly close of the main window, so that a desktop logout or
// a terminal's Ctrl+C shuts the program down through the same path as the Quit command.
class QWidget;

void InstallUnixSignalQuit(QWidget* AMainWindow);
