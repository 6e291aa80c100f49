#pragma once
// Support of the open command's tests: a shown main window with the program's readers, input and
// network folders of its own, the file dialogs answered from a list, and every modal window
// answered as it appears (the loading log read and closed, the properties dialog confirmed or
// cancelled).
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/TfmMain.h"

#include <QColor>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TfmMBI;

namespace OpeningTest {

// A file dialog as the command set it up.
struct DialogSeen {
    QString Title;
    QString Folder;
    QStringList Filters;
    QString SelectedFilter;
};

// One line of a loading log as it was shown.
struct LogLine {
    std::string Text;
    QColor Color;
};

class OpeningFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The example event: example.qsf and example.qci in the input folder, example.ncf in the
    // network folder (which the network window then lists).
    void PutExample();
    // The program's reader (or a test reader of TAVO_TEST_READER_DIR) copied into the reader
    // folder, and the readers reloaded as the main window does.
    void UseReaderFolder(const std::filesystem::path& AFolder);
    // Lists the network folder again in the network window.
    void RefreshNetworks();
    // Runs the open command from the File menu; the file dialogs get the answers queued in Answers
    // (an empty list is Cancel).
    void Open(const std::string& APath);
    void TriggerOpen();
    // The seismogram windows in the MDI area.
    std::vector<TfmMBI*> Windows() const;
    std::vector<std::string> Warnings() const;
    // The files in the process's private temporary folder.
    std::vector<std::string> TemporaryFiles() const;
    std::string InputFile(const std::string& AName) const { return (Input / AName).string(); }

    Tavo::Testing::ScratchDir Dir;
    std::filesystem::path Input;
    std::filesystem::path Network;
    std::unique_ptr<TfmMain> Main;
    Tavo::HeadlessReporter Reporter;
    std::deque<QStringList> Answers;
    std::vector<DialogSeen> Dialogs;
    // What the modal windows got.
    bool ConfirmProperties = true;
    std::vector<QString> ModalDialogs;          // objectNames of the dialogs answered, in order
    std::vector<std::vector<LogLine>> Logs;     // each loading log shown

private:
    void AnswerModal();
    Tavo::Reporter* FPreviousReporter = nullptr;
    std::string FPreviousReaderFolder;
    QTimer FModalWatcher;
};

} // namespace OpeningTest
