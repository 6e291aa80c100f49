#pragma once
// Support of the plug-in host's tests: a main window with a plug-in folder pair of its own, the
// test modules copied in under "qpl_" names, a recording reporter, and a handler that the test
// modules hand their service table to.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/TfmMain.h"
#include "main/shell/plugins/ProcessingPluginHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace PluginTest {

// The built test module AModule ("test_v40000") copied into AFolder as AName ("qpl_a.so").
void PutModule(const std::filesystem::path& AFolder, const std::string& AModule, const std::string& AName);
// True while the module at the path is loaded in the process.
bool IsLoaded(const std::string& APath);
// What the test modules do with their service table in PluginExecute while a handler is set.
using TableHandler = std::function<void(const SeismogramData&)>;
// Installs AHandler in the loaded module at APath (null clears it); false when it is not loaded.
bool InstallHandler(const std::string& APath, TableHandler AHandler);
// The message of the Orvanda exception an action throws, with the exception's class name before
// it ("OrvEOutOfRange: ..."), or "(nothing thrown)".
std::string Thrown(const std::function<void()>& AAction);
// Captions of the items of a menu, separators as "-" and named anchors as their names.
std::vector<std::string> MenuTexts(const QMenu* AMenu);

// A reporter that keeps every message and answers questions from a list (No when it is empty);
// AOnInfo runs inside each information box.
class Recorder : public Tavo::HeadlessReporter {
public:
    void Info(const std::string& AText) override;
    std::vector<std::string> Texts(Kind AKind) const;
    std::function<void(const std::string&)> OnInfo;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the host from the two folders and builds the main window's menus.
    void Load(const std::string& ADeleteList = std::string());
    void SetLoadDlls(bool AOn);
    std::string UserPath(const std::string& AName) const { return (User / AName).string(); }
    std::string BundledPath(const std::string& AName) const { return (Bundled / AName).string(); }
    // The generated item of a menu with that caption (null when none).
    QAction* Item(QMenu* AMenu, const QString& ACaption) const;
    // Triggers a generated item as the user's click does.
    void Click(QAction* AItem);

    Tavo::Testing::ScratchDir Dir;
    std::filesystem::path Bundled;
    std::filesystem::path User;
    std::unique_ptr<TfmMain> Main;
    Recorder Reporter;
    Tavo::Reporter* FPreviousReporter = nullptr;
};

} // namespace PluginTest
