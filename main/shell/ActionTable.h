#pragma once
// The main window's 95 commands in one table: name (the action's objectName), Tag, handler,
// shortcut, caption, short hint (tooltip) and long hint (status tip), icon. The main window makes
// its actions from it; menus and tool bars place them by name (MainMenus.cpp).
#include "main/shell/MainIcons.h"

#include <cstddef>

// The TfmMain method an action runs.
enum class ActionHandler {
    ExecuteCommand,          // dispatched by Tag
    OpenMBIFile,             // mOpenMBIFileExecute
    SaveFile,                // SaveFile
    Print,                   // mPrintExecute
    Export,                  // Export
    Import,                  // mImportExecute
    SMTStart,                // mSMTStartL1Execute (Tag 1 L1, 2 L2)
    TimeWindow,              // TimeWindow (Tag 1..9)
    DOnset,                  // mDOnsetExecute
    CreateSelection,         // mCreateSelectionExecute
    SurroundSelection,       // mSurroundSelectionExecute
    SolutionSorter,          // mSolutionSorterExecute
    WindowMBIChild,          // mWindowMBIChildExecute
    Empty,                   // carries a submenu or a tool-bar entry only
};

struct ActionDefinition {
    const char* Name;
    int Tag;
    ActionHandler Handler;
    const char* Shortcut;  // QKeySequence text, "" for none
    const char* Caption;
    const char* ShortHint; // tooltip
    const char* LongHint;  // status line; nullptr: the short hint serves as both
    MainIcon Icon;
    bool Checkable;
};

inline constexpr std::size_t MainActionCount = 95;
extern const ActionDefinition MainActions[MainActionCount];

// The definition of a name; null when there is none.
const ActionDefinition* FindActionDefinition(const char* AName);

// The tool-bar labels of the main window that the seismogram window writes.
inline constexpr const char* ToolBarLabelNames[] = {"ChannelEdit", "Graph1Magnification", "Graph2Magnification",
                                                    "MarkerType"};
