#pragma once
// Texts, settings names and folder names of the start-up and the shutdown.

inline constexpr const char* RegistryAccessWarning =
    "There is an access problem to the system registry database. It is possible that the access rights to the "
    "registry are blocked to tavo application. Consider running application using Administrator rights. If the "
    "problem persists, please contact application developer. ";
inline constexpr const char* ManualMissingWarning = "Unable to find documentation file.";

// A file named on the command line that cannot be opened: the warning, the path, ". " and the reason.
inline constexpr const char* CommandLineFileWarning = "Cannot open the file named on the command line: ";
inline constexpr const char* CommandLineMissing = "The file does not exist.";
inline constexpr const char* CommandLineFolder = "It is a folder, not a file.";
inline constexpr const char* CommandLineLineBreak = "A file name cannot hold a line break.";

// Settings: "ShowOverviewWindow" in "Advanced" is true when the welcome window is switched off.
inline constexpr const char* AdvancedKey = "Advanced";
inline constexpr const char* ShowOverviewValue = "ShowOverviewWindow";
inline constexpr const char* PluginsKey = "Plugins";

// Folders below the home folder made on the first start, and beside the program where the build
// puts the example event and its network configuration.
inline constexpr const char* ExamplesFolderName = "examples";
inline constexpr const char* NetworkFolderName = "network";
// The data shipped beside the program for the user's repository (marker sets, settings).
inline constexpr const char* RepositoryFolderName = "repository";

inline constexpr const char* BusyCaption = "Processing...";
inline constexpr const char* LoadingReadersText = "Loading waveform format plugins...";
inline constexpr const char* LoadingProcessingPluginsText = "Loading waveform processing plugins...";
inline constexpr const char* TemporaryFilesCaption = "Processing";
inline constexpr const char* DeletingTemporaryFilesText = "Deleting temporary files...";
