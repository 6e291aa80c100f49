#pragma once
// A preferences window on a settings file of its own in a scratch folder, with a recording reporter,
// and the helpers its tests share: reading the stored file back, answering the file and colour
// dialogs.
#include "main/shell/preferences/TfmPreferences.h"

#include "graph/OrvDirectoryDialog.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/ColorDialogs.h"
#include "main/core/ui/FileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class PreferencesTest : public ::testing::Test {
public:
    PreferencesTest() {
        Tavo::GlobalGeneralData = Tavo::GeneralData();
        FReverseOrientation = Tavo::ReverseOrientation;
        Window = MakeWindow();
        FPreviousFileAnswer = InstallFileDialogAnswer([this](QFileDialog& ADialog) {
            FileDialogs.push_back(ADialog.windowTitle());
            if (FFileAnswers.empty()) return QStringList();
            const QString file = QString::fromStdString(FFileAnswers.front());
            FFileAnswers.pop_front();
            return file.isEmpty() ? QStringList() : QStringList{file};
        });
        FPreviousColorAnswer = InstallColorDialogAnswer([this](QColorDialog&) -> std::optional<QColor> {
            if (FColorAnswers.empty()) return std::nullopt;
            const QColor colour = FColorAnswers.front();
            FColorAnswers.pop_front();
            return colour;
        });
    }
    ~PreferencesTest() override {
        Window.reset();
        InstallFileDialogAnswer(std::move(FPreviousFileAnswer));
        InstallColorDialogAnswer(std::move(FPreviousColorAnswer));
        Tavo::GlobalGeneralData = Tavo::GeneralData();
        Tavo::ReverseOrientation = FReverseOrientation;
    }

    std::unique_ptr<TfmPreferences> MakeWindow() {
        auto window = std::make_unique<TfmPreferences>();
        window->SetSettingsFile(File);
        window->OpenManual = [this](const std::string& ATopic) { Topics.push_back(ATopic); };
        return window;
    }

    // The stored value as a fresh store reads it from disk; "<missing>" when absent.
    std::string Stored(const std::string& ASection, const std::string& AKey) const {
        Tavo::SettingsStore store(File);
        return store.ReadString(ASection, AKey, "<missing>");
    }

    std::string FileText() const { return Tavo::Testing::ReadText(File); }

    template <class T = QWidget> T* Find(const char* AName) const {
        T* control = Window->findChild<T*>(QString::fromUtf8(AName));
        EXPECT_TRUE(control) << AName;
        return control;
    }
    QLineEdit* EditOf(const char* AName) const { return Find<QLineEdit>(AName); }
    QAbstractButton* ButtonOf(const char* AName) const { return Find<QAbstractButton>(AName); }

    // Goes to the page that holds the control, as the user would with the navigation buttons.
    void ShowPageOf(QWidget* AControl) const {
        auto* pages = Find<QStackedWidget>("PageControl");
        for (QWidget* w = AControl; w; w = w->parentWidget()) {
            const int page = pages->indexOf(w);
            if (page < 0) continue;
            QTest::mouseClick(ButtonOf(TfmPreferences::Pages[page].Button), Qt::LeftButton);
            QCoreApplication::processEvents(); // lays the page out
            if (auto* scroll = qobject_cast<QScrollArea*>(pages->widget(page))) {
                scroll->ensureWidgetVisible(AControl);
                QCoreApplication::processEvents();
            }
            return;
        }
    }
    // A click on a control, on its page, near its left end (where a check box has its box).
    void Click(const char* AName) const {
        QWidget* control = Find(AName);
        ShowPageOf(control);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(qMin(10, control->width() / 2), control->height() / 2));
    }

    std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& m : Reporter->Messages())
            if (m.MessageKind == Tavo::HeadlessReporter::Kind::Warning) out.push_back(m.Text);
        return out;
    }

    // Answers the file dialogs in turn with the files queued here (Cancel for an empty name, and
    // once the queue is empty). FileDialogs keeps the title of each dialog run.
    void AnswerFileDialog(const std::string& AFile) { FFileAnswers.push_back(AFile); }
    // Answers the colour dialogs in turn with the colours queued here (Cancel once it is empty).
    void AnswerColorDialog(const QColor& AColor) { FColorAnswers.push_back(AColor); }

    Tavo::Testing::ScratchDir Dir;
    std::string File = Dir.File("tavo.ini");
    Tavo::ScopedHeadlessReporter Reporter;
    std::unique_ptr<TfmPreferences> Window;
    std::vector<std::string> Topics;
    std::vector<QString> FileDialogs;

private:
    bool FReverseOrientation;
    std::deque<std::string> FFileAnswers;
    std::deque<QColor> FColorAnswers;
    FileDialogAnswer FPreviousFileAnswer;
    ColorDialogAnswer FPreviousColorAnswer;
};
