/*
 * Shared steps of the FrameTest fixture. SetUp clears the stored spectral settings and the
 * preferences, then installs dialog hooks that record each file dialog's title and suggested name
 * and return DialogAnswer or ColourAnswer. TearDown destroys the frame, reinstalls the previous
 * hooks and erases the settings again. The worker is driven directly through RunCycle: Feed
 * repeats it until the queue is empty, and Pass runs it once. Rows, columns and warnings are read
 * straight from the widgets and the reporter.
 */
#include "main/spectral/ui/tests/FrameTesting.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"

#include <QFileDialog>

namespace Tavo::FrameTesting {

void FrameTest::SetUp() {
    // Erasing the section makes every frame built in a test see a first start.
    Settings().EraseKey(SpectralSettingsSection);
    DefaultPreferences().Reset();
    // The previous hook is kept so TearDown can put it back.
    FPreviousFileAnswer = InstallFileDialogAnswer([this](QFileDialog& ADialog) {
        DialogTitles << ADialog.windowTitle();
        const QStringList selected = ADialog.selectedFiles();
        // Records only the file name of the preselected file, or an empty string when none is set.
        DialogFileNames << (selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName());
        return DialogAnswer;
    });
    FPreviousColourAnswer = InstallColorDialogAnswer([this](QColorDialog&) { return ColourAnswer; });
}

void FrameTest::TearDown() {
    // The frame goes first, while the hooks it ran with are still installed.
    Frame.reset();
    InstallFileDialogAnswer(std::move(FPreviousFileAnswer));
    InstallColorDialogAnswer(std::move(FPreviousColourAnswer));
    Settings().EraseKey(SpectralSettingsSection);
}

void FrameTest::MakeFrame(bool AShow) {
    Frame = std::make_unique<TFrameFFT>();
    // Quick settings: exponent 8 gives a 256-point length, and both tapers are off. They are
    // applied through the controls.
    SpectralSettings quick = Frame->ControlSettings();
    quick.FFTLengthExponent = 8;
    quick.CosineTaper = quick.CosineTaperDisplacement = false;
    Frame->ApplySettings(quick);
    if (AShow) {
        Frame->resize(1052, 624);
        Frame->show();
    }
}

void FrameTest::Feed(std::unique_ptr<Selection> ASelection) {
    // Runs cycles until the queue is empty, so the selection is analysed and listed when Feed
    // returns.
    Frame->AddSelection(std::move(ASelection));
    while (Frame->Worker()->QueuedSelections() > 0) Pass();
}

// Called directly on the test's thread, so each call processes one cycle before it returns.
void FrameTest::Pass() { Frame->Worker()->RunCycle(); }

void FrameTest::SelectRows(QTreeWidget* AList, std::initializer_list<int> ARows) {
    // Replaces the selection; every listed row must exist.
    AList->clearSelection();
    for (int row : ARows) AList->topLevelItem(row)->setSelected(true);
}

std::vector<std::string> FrameTest::Column(const QTreeWidget* AList, int AColumn) {
    std::vector<std::string> texts;
    for (int i = 0; i < AList->topLevelItemCount(); ++i) texts.push_back(AList->topLevelItem(i)->text(AColumn).toStdString());
    return texts;
}

std::vector<std::string> FrameTest::Warnings() const {
    std::vector<std::string> texts;
    // Collects the Warning messages, in the order the reporter received them.
    for (const auto& m : const_cast<ScopedHeadlessReporter&>(Reporter)->Messages())
        if (m.MessageKind == HeadlessReporter::Kind::Warning) texts.push_back(m.Text);
    return texts;
}

} // namespace Tavo::FrameTesting
