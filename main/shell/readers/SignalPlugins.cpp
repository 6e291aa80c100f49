/*
 * Keeps one reader host for the whole run, plus two folder paths that callers can reassign, and
 * connects the host to reloading, the preferences' reader list and that list's detail labels.
 * LoadSignalPlugins first unloads, then loads the program folder and the user folder. It writes
 * one settings record per reader and refills the list, which it finds by object name in
 * fmPreferences. List rows map to host readers by index, so GetSignalPluginInfo and
 * SignalPluginsClick only point at the right reader when the list was filled from the current
 * load.
 */
#include "main/shell/readers/SignalPlugins.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/shell/TfmMain.h"
#include "main/shell/plugins/PluginRecords.h"
#include "main/shell/preferences/TfmPreferences.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>
#include <QTreeWidget>

namespace Tavo {

namespace {

// The busy box stays up this long on each module name, so the user can read it.
constexpr unsigned long ModulePauseMs = 100;

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// The reader's name as the list shows it: any folder part removed.
std::string ShownName(const std::string& AName) {
    // Both separators are searched, so "dir/x.so" and "dir\\x.so" both give "x.so". A name with
    // neither is returned whole.
    const std::size_t slash = AName.find_last_of("/\\");
    return slash == std::string::npos ? AName : AName.substr(slash + 1);
}

// For MajorVersion 2, MinorVersion 7 and Release 11 this gives "2.7.11".
std::string VersionText(const OrvPluginInfo& AInfo) {
    return std::to_string(AInfo.MajorVersion) + "." + std::to_string(AInfo.MinorVersion) + "." +
           std::to_string(AInfo.Release);
}

QTreeWidget* ReaderList(TfmPreferences* APreferences) {
    // Null when there is no preferences window or it has no tree of that object name.
    // FillSignalPluginsList then leaves things as they are.
    return APreferences ? APreferences->findChild<QTreeWidget*>(QStringLiteral("SignalPlugins")) : nullptr;
}

} // namespace

ReaderHost& SignalPluginHost() {
    // Created on first use and kept until the program ends, so every caller shares the same
    // readers.
    static ReaderHost host;
    return host;
}

std::string& SignalPluginFolder() {
    // Set once, on the first call. An assignment through the returned reference replaces it for
    // every later load, which is how the tests point it at a scratch folder.
    static std::string folder = ReaderHost::DefaultFolder();
    return folder;
}

std::string& SignalPluginUserFolder() {
    static std::string folder = GetDirectory(dkPlugins);
    return folder;
}

void LoadSignalPlugins(TfmMain& AMain, bool AShowProgress) {
    // Releases the previous readers first, so a reload starts from an empty host.
    UnloadSignalPlugins(AMain);
    // The callback receives each module's file name. With progress shown, it names the file in the
    // busy box and handles waiting events so the text gets painted. It then waits ModulePauseMs,
    // so loading 5 modules takes at least 500 ms.
    SignalPluginHost().Load({SignalPluginFolder(), SignalPluginUserFolder()}, [AShowProgress](const std::string& AFileName) {
        if (!AShowProgress) return;
        SetProcessingText("Loading signal plug-ins: " + AFileName);
        QCoreApplication::processEvents();
        QThread::msleep(ModulePauseMs);
    });
    // One record per reader, in host order: file name and the three version numbers.
    std::vector<PluginRecord> records;
    for (const ReaderHost::Reader& reader : SignalPluginHost().Readers())
        records.push_back({reader.FileName, reader.Info.MajorVersion, reader.Info.MinorVersion, reader.Info.Release});
    WritePluginRecords(records);
    // fmPreferences may not exist yet; then only the host and the records change.
    FillSignalPluginsList(ReaderList(fmPreferences));
}

void UnloadSignalPlugins(TfmMain&) { SignalPluginHost().Unload(); }

OrvPluginInfo GetSignalPluginInfo(int ARow) {
    const std::vector<ReaderHost::Reader>& readers = SignalPluginHost().Readers();
    // Rows below 0 or past the last reader give a default record. This includes the -1 that
    // indexOfTopLevelItem returns for an item outside the list.
    if (ARow < 0 || static_cast<std::size_t>(ARow) >= readers.size()) return OrvPluginInfo();
    // Asks the module to register again instead of returning the Info stored at load.
    return readers[static_cast<std::size_t>(ARow)].Module->Register();
}

SignalHandle OpenWithSignalPlugin(const std::string& AFileName, LogList* ALog, const std::string& AOptions) {
    return SignalPluginHost().OpenWithSignalPlugin(AFileName, ALog, AOptions);
}

void FillSignalPluginsList(QTreeWidget* AList) {
    if (!AList) return;
    // Repainting is held off while the rows are cleared and rebuilt, so the list is drawn once.
    AList->setUpdatesEnabled(false);
    AList->clear();
    for (const ReaderHost::Reader& reader : SignalPluginHost().Readers()) {
        auto* row = new QTreeWidgetItem(AList);
        row->setText(0, Q(ShownName(reader.Info.Name)));
        row->setText(1, Q(reader.Info.FileMasks));
        row->setText(2, Q(VersionText(reader.Info)));
        row->setText(3, Q(reader.Info.Description));
    }
    AList->setUpdatesEnabled(true);
}

void SignalPluginsClick(TfmPreferences& APreferences) {
    QTreeWidget* list = ReaderList(&APreferences);
    OrvPluginInfo info;
    bool selected = false;
    // With several rows selected, only the first one counts.
    if (list && !list->selectedItems().isEmpty()) {
        info = GetSignalPluginInfo(list->indexOfTopLevelItem(list->selectedItems().first()));
        selected = true;
    }
    const struct {
        const char* Label;
        std::string Text;
    } labels[] = {{"PluginName", info.Name},
                  {"PluginDescription", info.Description},
                  {"PluginAuthor", info.Author},
                  {"PluginVersion", selected ? VersionText(info) : std::string()},
                  {"PluginFormats", info.FileMasks}};
    // Labels missing from the window are skipped.
    for (const auto& label : labels)
        if (auto* widget = APreferences.findChild<QLabel*>(QLatin1String(label.Label))) {
            // The reader's own texts: shown as they are, never as markup.
            widget->setTextFormat(Qt::PlainText);
            widget->setText(Q(label.Text));
        }
}

} // namespace Tavo
