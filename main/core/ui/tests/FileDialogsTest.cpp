// The file dialog factories: every setting arrives in the dialog, which is not shown.
#include "main/core/ui/FileDialogs.h"

#include "main/core/testing/TestFiles.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(FileDialogs, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(NameFiltersOf("Network files (*.ncf)|*.ncf|All files|*.*"),
              (QStringList{"Network files (*.ncf)", "All files (*.*)"}));
    EXPECT_EQ(NameFiltersOf("Pictures|*.png;*.bmp"), (QStringList{"Pictures (*.png *.bmp)"}));
    EXPECT_TRUE(NameFiltersOf("").isEmpty());
    EXPECT_EQ(NameFiltersOf("odd|*.a|dangling"), (QStringList{"odd (*.a)"}));
}

TEST(FileDialogs, SaveAndOpenDialogsCarryTheirSettings) {
    Tavo::Testing::ScratchDir dir;
    QWidget owner;
    const QString folder = QString::fromStdString(dir.Path().string());
    QFileDialog* save = CreateSaveDialog(&owner, "Save network", folder, "Network files|*.ncf|XML|*.xml", ".ncf", 2,
                                         "net.ncf");
    EXPECT_EQ(save->parent(), &owner);
    EXPECT_FALSE(save->isVisible());
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->windowTitle(), "Save network");
    EXPECT_EQ(save->directory().absolutePath(), folder);
    EXPECT_EQ(save->nameFilters(), (QStringList{"Network files (*.ncf)", "XML (*.xml)"}));
    EXPECT_EQ(save->selectedNameFilter(), "XML (*.xml)");
    EXPECT_EQ(save->defaultSuffix(), "ncf");

    QFileDialog* open = CreateOpenDialog(&owner, "Open", folder, "All|*.*", "", 9, "");
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->selectedNameFilter(), "All (*.*)");
    delete save; // the caller frees it; the other goes with its owner
}

// An installed answer runs instead of the person and sees the dialog as it was set up; without
// one (after uninstalling) nothing of it stays.
TEST(FileDialogs, InstalledAnswerStandsInForThePerson) {
    QWidget owner;
    QFileDialog* save = CreateSaveDialog(&owner, "Save", "/tmp", "Text|*.txt", "txt", 1, "a.txt");
    QString seenTitle;
    FileDialogAnswer previous = InstallFileDialogAnswer([&](QFileDialog& ADialog) {
        seenTitle = ADialog.windowTitle();
        return QStringList{"/x/chosen.txt"};
    });
    EXPECT_EQ(ExecFileDialog(*save), QStringList{"/x/chosen.txt"});
    EXPECT_EQ(seenTitle, "Save");
    InstallFileDialogAnswer([](QFileDialog&) { return QStringList(); });
    EXPECT_TRUE(ExecFileDialog(*save).isEmpty());
    InstallFileDialogAnswer(previous);
}
