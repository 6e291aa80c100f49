#pragma once
// A preferences window on a settings file of its own in a scratch folder, with a recording reporter,
// and the helpers its tests share: reading the stored file back, driving modal dialogs.
#include "main/shell/preferences/TfmPreferences.h"

#include "graph/OrvDirectoryDialog.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PreferencesTest : public ::testing::Test {
public:
    PreferencesTest() {
        Tavo::GlobalGeneralData = Tavo::GeneralData();
        FReverseOrientation = Tavo::ReverseOrientation;
        Window = MakeWindow();
    }
    ~PreferencesTest() override {
        Window.reset();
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

    // Answers the next modal dialog of type T once it is up (or gives up after a few seconds).
    template <class T> static void AnswerDialog(std::function<void(T*)> AAnswer) {
        auto* timer = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, tries, AAnswer] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog && ++*tries < 500) return;
            timer->stop();
            timer->deleteLater();
            EXPECT_TRUE(dialog) << "no dialog came up";
            if (dialog) AAnswer(dialog);
        });
        timer->start(10);
    }
    // Answers the next file dialog with a file (or cancels it for an empty name).
    static void AnswerFileDialog(const std::string& AFile) {
        AnswerDialog<QFileDialog>([AFile](QFileDialog* ADialog) {
            if (AFile.empty()) return ADialog->reject();
            ADialog->selectFile(QString::fromStdString(AFile));
            QMetaObject::invokeMethod(ADialog, "accept");
        });
    }

    Tavo::Testing::ScratchDir Dir;
    std::string File = Dir.File("tavo.ini");
    Tavo::ScopedHeadlessReporter Reporter;
    std::unique_ptr<TfmPreferences> Window;
    std::vector<std::string> Topics;

private:
    bool FReverseOrientation;
};
