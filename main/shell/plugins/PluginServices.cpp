// The slots of the service table that need no seismogram window: program information, message,
// question and progress boxes, plot windows, the plug-in's own settings and file dialogs. The
// window slots are in PluginWindowServices.cpp.
#include "main/shell/plugins/PluginServices.h"

#include "main/core/BuildInfo.h"
#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/results/charts/TfmGraph.h"
#include "main/shell/plugins/PluginServicesInternal.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>
#include <memory>

namespace Tavo {

using Orvanda::OrvEConversionError;
using Orvanda::OrvEEmptyString;
using Orvanda::OrvENullPointer;
using Orvanda::OrvEOutOfRange;
using Orvanda::OrvEWrongOperation;

namespace {

// The state of the running call.
struct CallState {
    // True only between a PluginCallScope's construction and its destruction; the settings slots
    // check it.
    bool Active = false;
    // The module file name of the running plug-in, which becomes the last part of its settings
    // key.
    std::string Section;
    // Set by ShowProgressWindow and cleared by HideProgressWindow; the other progress slots refuse
    // while it is false.
    bool ProgressShown = false;
    // The range of the shown progress box, kept so that SetProgressWindowPosition can check
    // positions against it.
    std::int32_t ProgressMin = 0;
    std::int32_t ProgressMax = 0;
};

// A function-local static, built on first use and shared by all slots and scopes.
CallState& Call() {
    static CallState state;
    return state;
}

const char* const RegistryNameText = "Registry key name is not specified.";

// Throws OrvEEmptyString for a null or empty name, so every settings slot fails the same way
// before touching the store.
std::string CheckedName(const char* AName) {
    CheckText(AName, RegistryNameText);
    return AName;
}

// The running plug-in's settings key; readers call it, and it refuses outside a call.
std::string ReadingKey() {
    // Without this check, a read made outside a call would use the empty key that PluginDataKey
    // returns then.
    if (!Call().Active) throw OrvEWrongOperation(NoSettingsOutsideCallText);
    return PluginDataKey();
}

// A settings write of the running plug-in; false outside a call or when the store fails.
template <typename Write>
std::uint8_t WriteSetting(Write AWrite) {
    // Writers answer 0 outside a call instead of throwing. Store exceptions are caught, so the
    // plug-in sees only the 0 or 1 result.
    if (!Call().Active) return 0;
    try {
        AWrite(Settings(), PluginDataKey());
        return 1;
    } catch (const Orvanda::OrvException&) {
        return 0;
    }
}

// Each progress slot other than ShowProgressWindow starts here and refuses when this call shows no
// box.
void CheckProgressShown() {
    if (!Call().ProgressShown) throw OrvEWrongOperation("Progress window is not active.");
}

// --- Slots ---

void* GetApplicationHandle() {
    // The handle handed out is the QCoreApplication object itself; there is none before it is
    // created or after it is gone.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) throw OrvEWrongOperation("Application handle is equal to NULL.");
    return application;
}

// An unknown AItem gives empty text, which still needs a buffer of at least one byte for the
// terminating zero.
void GetProgramInfo(std::uint8_t AItem, char* OBuffer, std::int32_t ACapacity) {
    CheckPointer(OBuffer);
    std::string text;
    switch (AItem) {
    case TAVO_INFO_MAJOR_VERSION: text = std::to_string(BuildInfo::MajorVersion); break;
    case TAVO_INFO_MINOR_VERSION: text = std::to_string(BuildInfo::MinorVersion); break;
    case TAVO_INFO_RELEASE: text = std::to_string(BuildInfo::Release); break;
    case TAVO_INFO_ARCHITECTURE: text = "x86"; break;
    case TAVO_INFO_LANGUAGE: text = "en"; break;
    case TAVO_INFO_VERSION_TEXT: text = BuildInfo::VersionText; break;
    case TAVO_INFO_OUTPUT_FOLDER: text = GetDirectory(dkOutput); break;
    case TAVO_INFO_INPUT_FOLDER: text = GetDirectory(dkInput); break;
    case TAVO_INFO_PROGRAM_FOLDER: text = GetDirectory(dkProgram); break;
    case TAVO_INFO_NETWORK_FOLDER: text = GetDirectory(dkNetwork); break;
    case TAVO_INFO_TEMPORARY_FOLDER: text = GetDirectory(dkTemporary); break;
    default: break;
    }
    CopyOut(text, OBuffer, ACapacity);
}

void GetCurrentMarker(char* OBuffer, std::int32_t ACapacity) {
    CheckPointer(OBuffer, "GetCurrentMarker(.) routine: OBuffer pointer is NULL.");
    // The main window's "MarkerType" toolbar label, copied out as UTF-8.
    CopyOut(CurrentMainWindow().ToolBarLabel(QStringLiteral("MarkerType")).toStdString(), OBuffer, ACapacity);
}

void ShowWarningMessage(const char* AText) {
    CheckPointer(AText);
    ShowWarning(AText);
}

void ShowInformationMessage(const char* AText) {
    CheckPointer(AText);
    ShowInfo(AText);
}

std::uint8_t AskQuestion(const char* AText) {
    CheckPointer(AText);
    // Yes gives 1, any other answer 0.
    return AskYesNo(AText) ? 1 : 0;
}

void ShowProgressWindow(const char* ACaption, const char* ATitle, const char* AInfo, std::uint8_t ACancelEnabled,
                        std::int32_t AMin, std::int32_t AMax) {
    for (const char* text : {ACaption, ATitle, AInfo}) CheckPointer(text);
    // The range must have at least one step: AMin 0 with AMax 0 throws, while 0 with 1 passes.
    if (AMin >= AMax) throw OrvEOutOfRange("'AMax'/'AMin' parameter is out of range.");
    ShowProgress(ACaption, ATitle, AInfo, ACancelEnabled != 0, AMin, AMax);
    // The state is recorded only after ShowProgress returns, so a box that failed to show leaves
    // ProgressShown false.
    CallState& call = Call();
    call.ProgressShown = true;
    call.ProgressMin = AMin;
    call.ProgressMax = AMax;
}

std::uint8_t IsProgressCancelled() {
    CheckProgressShown();
    // Lets pending events, such as a click on the cancel button, be handled before the flag is
    // read; otherwise the plug-in's loop would keep the event loop from running.
    QCoreApplication::processEvents();
    return ProgressCancelled() ? 1 : 0;
}

void HideProgressWindow() {
    CheckProgressShown();
    HideProgress();
    // Cleared after hiding, so the scope's destructor does not hide the box a second time.
    Call().ProgressShown = false;
}

void SetProgressTexts(const char* AInfo, const char* ATitle) {
    CheckProgressShown();
    CheckPointer(AInfo);
    CheckPointer(ATitle);
    SetProgressText(AInfo, ATitle);
}

void SetProgressWindowPosition(std::int32_t APosition, const char* AInfo) {
    CheckProgressShown();
    CheckPointer(AInfo);
    // An empty AInfo leaves the texts as they are. The text is applied before the range check
    // below, so a position out of range still changes the text.
    if (*AInfo) SetProgressText(AInfo, std::string());
    const CallState& call = Call();
    // Both ends are inclusive: with a range of 0..100, 0 and 100 pass and 101 throws.
    if (APosition < call.ProgressMin || APosition > call.ProgressMax)
        throw OrvEOutOfRange("'APosition' parameter is out of range.");
    SetProgressPosition(APosition);
}

// A plot window of the main window: captioned, with the program's menus, shown.
void ShowPlotWindow(std::unique_ptr<TfmGraph> AWindow, const char* ACaption) {
    // The unique_ptr holds the window through both steps that can throw, so a throw there deletes
    // it; ownership is let go only after them.
    AWindow->setWindowTitle(QString::fromUtf8(ACaption));
    CurrentMainWindow().HookOwnerDrawMenu(AWindow->PopupMenu());
    TfmGraph* window = AWindow.release();
    window->ShowWindow();
    // Lets the new window paint before control goes back to the plug-in.
    QCoreApplication::processEvents();
}

void CreateSimpleGraph(const double* AX, const double* AY, std::int32_t ACount, std::int32_t AColor,
                       std::uint8_t ALogX, std::uint8_t ALogY, const char* ATitle, const char* ALeftCaption,
                       const char* ABottomCaption, const char* ACaption) {
    CheckPointer(AX, "CreateSimpleGraph() routine: AX pointer is NULL.");
    CheckPointer(AY, "CreateSimpleGraph() routine: AY pointer is NULL.");
    for (const char* text : {ATitle, ALeftCaption, ABottomCaption, ACaption}) CheckPointer(text);
    // A count of zero is accepted; only a negative count is rejected.
    if (ACount < 0) throw OrvEOutOfRange("CreateSimpleGraph() routine: ACount parameter is out of range.");
    ShowPlotWindow(std::make_unique<TfmGraph>(CurrentMainWindow().MainWindow(), AX, AY, ACount,
                                              static_cast<TColor>(AColor), ALogX != 0, ALogY != 0, ATitle,
                                              ALeftCaption, ABottomCaption),
                   ACaption);
}

void CreateMatrixGraph(const double* AData, std::int32_t AWidth, std::int32_t AHeight, const char* AColorMap,
                       const char* ATitle, const char* ALeftCaption, const char* ABottomCaption, const char* ACaption) {
    CheckPointer(AData, "CreateMatrixGraph() routine: AData pointer is NULL.");
    for (const char* text : {AColorMap, ATitle, ALeftCaption, ABottomCaption, ACaption}) CheckPointer(text);
    // A zero width or height passes; only negative sizes are rejected.
    if (AWidth < 0 || AHeight < 0)
        throw OrvEOutOfRange("CreateMatrixGraph() routine: AWidth/AHeight parameter is out of range.");
    ShowPlotWindow(std::make_unique<TfmGraph>(CurrentMainWindow().MainWindow(), AData, AWidth, AHeight, AColorMap,
                                              ATitle, ALeftCaption, ABottomCaption),
                   ACaption);
}

std::int32_t GetPluginInteger(const char* AName, std::int32_t ADefault) {
    const std::string name = CheckedName(AName);
    // The default goes in as text, so a missing value and a stored one go through the same parse.
    // A stored text that is not an integer throws OrvEConversionError instead of falling back to
    // the default. ReadingKey throws outside a call, after the name has been checked.
    const std::string text = Settings().ReadString(ReadingKey(), name, IntToStr(ADefault));
    int value = 0;
    if (!TryStrToInt(text, value)) throw OrvEConversionError("Conversion to integer number is not possible.");
    return value;
}

double GetPluginFloat(const char* AName, double ADefault) {
    const std::string name = CheckedName(AName);
    // Works like GetPluginInteger, with FloatToStr producing the default's text.
    const std::string text = Settings().ReadString(ReadingKey(), name, FloatToStr(ADefault));
    double value = 0;
    if (!TryStrToFloatAnySeparator(text, value))
        throw OrvEConversionError("Conversion to floating-point number is not possible.");
    return value;
}

void GetPluginString(const char* AName, const char* ADefault, char* OBuffer, std::int32_t ACapacity) {
    const std::string name = CheckedName(AName);
    CheckPointer(ADefault);
    CheckPointer(OBuffer, "GetPluginString(): NULL pointer in OBuffer argument.");
    // A buffer too small for the stored text makes CopyOut throw.
    CopyOut(Settings().ReadString(ReadingKey(), name, ADefault), OBuffer, ACapacity);
}

std::uint8_t GetPluginBool(const char* AName, std::uint8_t ADefault) {
    const std::string name = CheckedName(AName);
    // Any nonzero ADefault counts as true, and the result is always 1 or 0.
    return Settings().ReadBool(ReadingKey(), name, ADefault != 0) ? 1 : 0;
}

std::uint8_t SetPluginInteger(const char* AName, std::int32_t AValue) {
    const std::string name = CheckedName(AName);
    // The name is checked before WriteSetting runs, so an empty name throws even outside a call,
    // where the write itself would just give 0.
    return WriteSetting([&](SettingsStore& AStore, const std::string& AKey) { AStore.WriteInteger(AKey, name, AValue); });
}

std::uint8_t SetPluginFloat(const char* AName, double AValue) {
    const std::string name = CheckedName(AName);
    return WriteSetting([&](SettingsStore& AStore, const std::string& AKey) { AStore.WriteFloat(AKey, name, AValue); });
}

std::uint8_t SetPluginString(const char* AName, const char* AValue) {
    const std::string name = CheckedName(AName);
    CheckPointer(AValue);
    return WriteSetting([&](SettingsStore& AStore, const std::string& AKey) { AStore.WriteString(AKey, name, AValue); });
}

std::uint8_t SetPluginBool(const char* AName, std::uint8_t AValue) {
    const std::string name = CheckedName(AName);
    // Any nonzero AValue is written as true.
    return WriteSetting([&](SettingsStore& AStore, const std::string& AKey) { AStore.WriteBool(AKey, name, AValue != 0); });
}

// Slots 31 and 32: 1 with the chosen file in OOutputFilename, 0 on cancel (buffer untouched).
std::int32_t ShowFileDialog(bool ASave, const char* ATitle, const char* AInitialFolder, const char* AFilter,
                            const char* ADefaultExt, std::int32_t AFilterIndex, const char* AFileName,
                            char* OOutputFilename, std::int32_t ACapacity) {
    for (const char* text : {ATitle, AInitialFolder, AFilter, ADefaultExt, AFileName}) CheckPointer(text);
    CheckPointer(OOutputFilename);
    // An empty folder falls back to the input directory, and an empty filter to one that matches
    // all files.
    const QString folder = QString::fromUtf8(*AInitialFolder ? std::string(AInitialFolder) : GetDirectory(dkInput));
    const QString filter = QString::fromUtf8(*AFilter ? AFilter : "All files (*.*)|*.*");
    QWidget* owner = CurrentMainWindow().MainWindow();
    // The created dialog is owned at once, so it is destroyed on every way out, including a throw
    // from CopyOut.
    std::unique_ptr<QFileDialog> dialog(
        ASave ? CreateSaveDialog(owner, QString::fromUtf8(ATitle), folder, filter, QString::fromUtf8(ADefaultExt),
                                 AFilterIndex, QString::fromUtf8(AFileName))
              : CreateOpenDialog(owner, QString::fromUtf8(ATitle), folder, filter, QString::fromUtf8(ADefaultExt),
                                 AFilterIndex, QString::fromUtf8(AFileName)));
    const QStringList files = ExecFileDialog(*dialog);
    // Only the first chosen file is copied out.
    if (files.isEmpty()) return 0;
    CopyOut(files.front().toStdString(), OOutputFilename, ACapacity);
    return 1;
}

std::int32_t ShowOpenDialog(const char* ATitle, const char* AInitialFolder, const char* AFilter, const char* ADefaultExt,
                            std::int32_t AFilterIndex, const char* AFileName, char* OOutputFilename,
                            std::int32_t ACapacity) {
    // ShowOpenDialog and ShowSaveDialog differ only in the ASave flag.
    return ShowFileDialog(false, ATitle, AInitialFolder, AFilter, ADefaultExt, AFilterIndex, AFileName,
                          OOutputFilename, ACapacity);
}

std::int32_t ShowSaveDialog(const char* ATitle, const char* AInitialFolder, const char* AFilter, const char* ADefaultExt,
                            std::int32_t AFilterIndex, const char* AFileName, char* OOutputFilename,
                            std::int32_t ACapacity) {
    return ShowFileDialog(true, ATitle, AInitialFolder, AFilter, ADefaultExt, AFilterIndex, AFileName,
                          OOutputFilename, ACapacity);
}

} // namespace

// --- Checks shared by the slots ---

std::size_t CheckText(const char* AText, const char* AMessage) {
    // Null and empty text both throw; a null AMessage falls back to a generic text.
    if (!AText || !*AText) throw OrvEEmptyString(AMessage ? AMessage : "Input const char pointer is NULL.");
    return std::strlen(AText);
}

void CheckPointer(const void* APointer, const char* AMessage) {
    // A null AMessage falls back to NullInputText.
    if (!APointer) throw OrvENullPointer(AMessage ? AMessage : NullInputText);
}

void CopyOut(const std::string& AText, char* OBuffer, std::int32_t ACapacity) {
    CheckPointer(OBuffer);
    // The text needs one byte more than its length for the terminating zero. With ACapacity 4,
    // "x86" is copied as 4 bytes, while "abcd" throws and leaves the buffer as it was. A zero or
    // negative capacity always throws.
    if (ACapacity <= 0 || AText.size() >= static_cast<std::size_t>(ACapacity))
        throw OrvEOutOfRange(BufferTooSmallText);
    std::memcpy(OBuffer, AText.c_str(), AText.size() + 1);
}

// --- The table and the call ---

void InitSeismogramData(SeismogramData& ATable) {
    // Zeroing the table first leaves every slot that is not assigned below null.
    std::memset(&ATable, 0, sizeof ATable);
    ATable.GetApplicationHandle = GetApplicationHandle;
    ATable.GetProgramInfo = GetProgramInfo;
    ATable.GetCurrentMarker = GetCurrentMarker;
    ATable.ShowWarningMessage = ShowWarningMessage;
    ATable.ShowInformationMessage = ShowInformationMessage;
    ATable.AskQuestion = AskQuestion;
    ATable.ShowProgressWindow = ShowProgressWindow;
    ATable.IsProgressCancelled = IsProgressCancelled;
    ATable.HideProgressWindow = HideProgressWindow;
    ATable.SetProgressTexts = SetProgressTexts;
    ATable.SetProgressWindowPosition = SetProgressWindowPosition;
    ATable.CreateSimpleGraph = CreateSimpleGraph;
    ATable.GetPluginInteger = GetPluginInteger;
    ATable.GetPluginFloat = GetPluginFloat;
    ATable.GetPluginString = GetPluginString;
    ATable.SetPluginInteger = SetPluginInteger;
    ATable.SetPluginFloat = SetPluginFloat;
    ATable.SetPluginString = SetPluginString;
    ATable.GetPluginBool = GetPluginBool;
    ATable.SetPluginBool = SetPluginBool;
    ATable.ShowOpenDialog = ShowOpenDialog;
    ATable.ShowSaveDialog = ShowSaveDialog;
    ATable.CreateMatrixGraph = CreateMatrixGraph;
    // SetWindowSlots fills the seismogram-window slots last, on top of the zeroed table.
    SetWindowSlots(ATable);
}

PluginCallScope::PluginCallScope(const std::string& AModuleFileName)
    : FPreviousSection(Call().Section), FPreviousActive(Call().Active), FPreviousProgress(Call().ProgressShown) {
    CallState& call = Call();
    call.Active = true;
    call.Section = AModuleFileName;
    // An inner call starts with no progress box of its own: the outer call's box is not visible to
    // its progress slots, and this scope's destructor will not hide it.
    call.ProgressShown = false;
}

PluginCallScope::~PluginCallScope() {
    CallState& call = Call();
    // A progress box the plug-in left shown (it failed before hiding it) goes with the call.
    if (call.ProgressShown) HideProgress();
    // Restores the outer call's activity, section and progress flag; after the outermost scope,
    // Active is false again.
    call.Active = FPreviousActive;
    call.Section = FPreviousSection;
    call.ProgressShown = FPreviousProgress;
}

std::string PluginDataKey() {
    const CallState& call = Call();
    // Outside a call this gives an empty string; ReadingKey and WriteSetting check Active before
    // using it.
    return call.Active ? "PluginData\\" + call.Section : std::string();
}

} // namespace Tavo
