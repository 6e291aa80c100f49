// The preferences window driven as a user drives it: navigation and help, the exclusive time-axis
// boxes, the reader command line, number fields, the depth list, Apply and Close, and settings
// that take effect before they are applied.
#include "PreferencesFixture.h"

#include "main/core/platform/Folders.h"
#include "main/core/ui/NumberEdit.h"

#include <QStackedWidget>
#include <QTest>
#include <QTimer>

// Each of the 16 navigation buttons shows the page whose index is its tag and whose name the page
// table gives; Help then opens that page's topic.
TEST_F(PreferencesTest, EachNavigationButtonShowsItsPageAndHelpOpensItsTopic) {
    Window->show();
    auto* pages = Find<QStackedWidget>("PageControl");
    for (int tag = 0; tag < 16; ++tag) {
        const TfmPreferences::PageInfo& info = TfmPreferences::Pages[tag];
        SCOPED_TRACE(info.Button);
        QTest::mouseClick(ButtonOf(info.Button), Qt::LeftButton);
        EXPECT_EQ(Window->CurrentPage(), tag);
        EXPECT_EQ(pages->currentWidget()->objectName().toStdString(), info.Page);
        Click("Button2");
        ASSERT_FALSE(Topics.empty());
        EXPECT_EQ(Topics.back(), info.Topic);
    }
    // The last page's help topic is "0".
    EXPECT_EQ(Topics[15], "0"); // "Seismogram picking"
}

// After Close hides the window, the next show starts on page 0 whatever page was open, and Help
// opens "pw01".
TEST_F(PreferencesTest, SecondShowStartsOnTheFoldersPage) {
    Window->show();
    Click("OknoSieci");
    Click("Button1");
    EXPECT_FALSE(Window->isVisible());
    Window->show();
    EXPECT_EQ(Window->CurrentPage(), 0);
    Click("Button2");
    EXPECT_EQ(Topics.back(), "pw01");
}

// Checking one box unchecks the other, but a second click on the checked box unchecks it and
// leaves neither checked, which radio buttons would not allow.
TEST_F(PreferencesTest, TimeAxisBoxesExcludeEachOther) {
    Window->show();
    QAbstractButton* date = ButtonOf("DateAxis");
    QAbstractButton* samples = ButtonOf("SamplesAxis");
    Click("DateAxis");
    EXPECT_TRUE(date->isChecked());
    EXPECT_FALSE(samples->isChecked());
    Click("SamplesAxis");
    EXPECT_TRUE(samples->isChecked());
    EXPECT_FALSE(date->isChecked());
    Click("DateAxis");
    EXPECT_TRUE(date->isChecked());
    EXPECT_FALSE(samples->isChecked());
    Click("DateAxis");
    EXPECT_FALSE(date->isChecked());
    EXPECT_FALSE(samples->isChecked());
}

// Typing after "X;" gives "X;A=1;" with the cursor at 5, before the semicolon kept at the end;
// emptying the line leaves it empty, and a change to another setting adds no semicolon.
TEST_F(PreferencesTest, CommandLineKeepsItsFinalSemicolonWhileTyping) {
    Window->show();
    QLineEdit* line = EditOf("CommandLine");
    line->setText(QStringLiteral("X;"));
    line->setFocus();
    line->end(false);
    QTest::keyClicks(line, QStringLiteral("A=1"));
    EXPECT_EQ(line->text(), QStringLiteral("X;A=1;"));
    EXPECT_EQ(line->cursorPosition(), 5);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QString());
    // Another setting's change leaves an empty list empty.
    Click("RemoveMean");
    EXPECT_EQ(line->text(), QString());
}

// On leaving a field, an integer field keeps the part before the comma, a real field takes the
// comma as a point, an empty field becomes "0", and text that is no number is kept, warned about
// and selected.
TEST_F(PreferencesTest, NumberFieldsAreTidiedWhenLeft) {
    Window->show();
    struct Case {
        const char* Field;
        const char* Typed;
        const char* Left;
        bool Warned;
    } cases[] = {
        {"V", "5600,7", "5600", false},
        {"DefaultMargin", "0,5", "0.5", false},
        {"Density", "", "0", false},
        {"Q", "abc", "abc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        Reporter->ClearMessages();
        QLineEdit* edit = EditOf(c.Field);
        edit->setText(QString::fromUtf8(c.Typed));
        // editingFinished is emitted directly so the tidying runs without moving focus.
        emit edit->editingFinished();
        EXPECT_EQ(edit->text().toStdString(), c.Left);
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), c.Warned ? 1u : 0u);
        if (c.Warned) {
            EXPECT_EQ(warnings[0], NotANumberWarning);
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
    }
}

// At most 12 depths separated by '|' are accepted, "5,5" among them; thirteen values, an empty
// line or a non-number give the warning, leave the text as typed and turn to page 7.
TEST_F(PreferencesTest, DepthListHoldsOneToTwelveDepths) {
    Window->show();
    QLineEdit* depths = EditOf("Depths");
    struct Case {
        const char* Text;
        bool Warned;
    } cases[] = {
        {"-60|-50|-40|-30|-20|-10|10|20|30|40|50|60", false},
        {"-60|-50|-40|-30|-20|-10|10|20|30|40|50|60|70", true},
        {"5,5", false},
        {"", true},
        {"1|x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Reporter->ClearMessages();
        depths->setText(QString::fromUtf8(c.Text));
        emit depths->editingFinished();
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), c.Warned ? 1u : 0u);
        if (c.Warned) {
            EXPECT_EQ(warnings[0], "Error in in string. Please separate depths with ''|'' sign. Maximum 12 values is "
                                   "allowed.");
            EXPECT_EQ(depths->text().toStdString(), c.Text);
            EXPECT_EQ(Window->CurrentPage(), 7);
        }
    }
}

// A change takes effect at once but is written only by Apply, which is then disabled; Close
// neither writes nor undoes the change, and a later show keeps it with Apply still disabled.
TEST_F(PreferencesTest, ApplyWritesTheFileAndCloseUndoesNothing) {
    Window->LoadSettings();
    const std::string loaded = FileText();
    Window->show();
    QAbstractButton* apply = ButtonOf("Apply");
    EXPECT_FALSE(apply->isEnabled());
    Click("OknoSejsmogramow");
    Click("Antialiasing");
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(FileText(), loaded);
    // In force before it is applied.
    EXPECT_TRUE(Tavo::CurrentPreferences().Checked("Antialiasing"));
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(Stored("Advanced", "Antialiasing"), "1");

    const std::string applied = FileText();
    Click("MultipleChannelPicking");
    Click("Button1");
    EXPECT_FALSE(Window->isVisible());
    EXPECT_TRUE(Tavo::CurrentPreferences().Checked("MultipleChannelPicking"));
    EXPECT_EQ(FileText(), applied);
    Window->show();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(ButtonOf("MultipleChannelPicking")->isChecked());
}

// Each click flips the global axis exchange at once, without Apply.
TEST_F(PreferencesTest, ReverseOrientationChangesTheRecordsAtOnce) {
    Window->LoadSettings();
    Window->show();
    Click("OknoSieci");
    EXPECT_FALSE(Tavo::ReverseOrientation);
    Click("ReverseOrientation");
    EXPECT_TRUE(Tavo::ReverseOrientation);
    Click("ReverseOrientation");
    EXPECT_FALSE(Tavo::ReverseOrientation);
}

// A chosen folder becomes the program's output folder at once and enables Apply, while the store
// keeps its old empty value until applied; a cancelled dialog leaves the network folder empty and
// Button8 copies the typed input folder to the export folder.
TEST_F(PreferencesTest, ChosenFolderIsTheProgramsFolderBeforeApply) {
    Window->LoadSettings();
    Window->show();
    Tavo::Testing::ScratchDir output;
    const QString folder = QString::fromStdString(output.Path().string());
    std::string title;
    Window->DirDialog->OnShow = [&title, folder](QFileDialog* ADialog) {
        title = ADialog->windowTitle().toStdString();
        QTimer::singleShot(0, ADialog, [ADialog, folder] {
            ADialog->setDirectory(folder);
            ADialog->selectFile(folder);
            QMetaObject::invokeMethod(ADialog, "accept");
        });
    };
    Click("Button6");
    EXPECT_EQ(title, "Choose default directory for output files");
    EXPECT_EQ(Tavo::GetDirectory(Tavo::dkOutput), output.Path().string());
    EXPECT_TRUE(ButtonOf("Apply")->isEnabled());
    EXPECT_EQ(Stored("Directory", "OutputDirectory"), "");

    // A cancelled dialog changes nothing; the copy buttons take the input folder.
    Window->DirDialog->OnShow = [](QFileDialog* ADialog) { QTimer::singleShot(0, ADialog, &QDialog::reject); };
    Click("Button7");
    EXPECT_EQ(Tavo::GetDirectory(Tavo::dkNetwork), "");
    EditOf("InputDirectory")->setText(QStringLiteral("/waves"));
    Click("Button8");
    EXPECT_EQ(Tavo::GetDirectory(Tavo::dkExport), "/waves");
}

// With No the first question ends it and the owner stays open; with Yes a second question is asked
// and the owner is closed.
TEST_F(PreferencesTest, RepairAsksTwiceAndClosesTheProgramOnYes) {
    struct Case {
        bool Yes;
        std::size_t Questions;
        bool OwnerOpen;
    } cases[] = {{false, 1, true}, {true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Yes);
        QWidget owner;
        owner.show();
        Window.reset();
        // The window is created with the owner as its parent, so closing the program can be seen
        // on the owner.
        Window = std::make_unique<TfmPreferences>(&owner);
        Window->show();
        Reporter->ClearMessages();
        Reporter->SetAnswer(c.Yes);
        Click("buttonRepair");
        const auto messages = Reporter->Messages();
        ASSERT_EQ(messages.size(), c.Questions);
        EXPECT_EQ(messages[0].Text, "Do you want to repair file accociations?");
        if (c.Questions > 1) {
            EXPECT_EQ(messages[1].Text, "The application should be closed to apply the new configuration. Do you "
                                        "want to close it right now?");
        }
        EXPECT_EQ(owner.isVisible(), c.OwnerOpen);
        Window.reset();
    }
}

// Each window answers as the current preferences and folders while it lives; whichever order the
// windows go in, what answers afterwards is the latest window still alive, or what answered before.
TEST_F(PreferencesTest, WindowsGoingInAnyOrderHandTheCurrentPreferencesBack) {
    // The fixture's window answers as the current preferences before any of these windows exists.
    Tavo::Preferences* const before = &Tavo::CurrentPreferences();
    Tavo::ShellServices* const servicesBefore = &Tavo::CurrentShellServices();
    ASSERT_EQ(before, Window.get());
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<std::unique_ptr<TfmPreferences>> windows;
        for (int i = 0; i < 3; ++i) windows.push_back(MakeWindow());
        for (int gone : order) {
            windows[gone].reset();
            // The latest live window is the one with the highest index still alive.
            TfmPreferences* latest = nullptr;
            for (const auto& window : windows)
                if (window) latest = window.get();
            // With no window alive the answer falls back to what answered before, for both
            // preferences and shell services.
            EXPECT_EQ(&Tavo::CurrentPreferences(), latest ? latest : before);
            EXPECT_EQ(&Tavo::CurrentShellServices(), latest ? latest : servicesBefore);
        }
    }
}
