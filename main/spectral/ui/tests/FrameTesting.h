#pragma once
// Support for the spectral windows' tests: a frame on a clean settings section with quick analysis
// options, selections fed and analysed pass by pass, and answers for the file and colour dialogs.
#include "main/spectral/ui/TFrameFFT.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/ui/ColorDialogs.h"
#include "main/core/ui/FileDialogs.h"
#include "main/spectral/tests/SpectralTesting.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tavo::FrameTesting {

class FrameTest : public ::testing::Test {
protected:
    // The settings section and the preferences start from their defaults.
    void SetUp() override;
    void TearDown() override;

    // A new frame (shown offscreen at a laptop size when AShow) with options that analyse the small
    // test selections quickly: FFT exponent 8, no cosine tapers.
    void MakeFrame(bool AShow = true);
    // Sends a selection and runs the passes until it is analysed.
    void Feed(std::unique_ptr<Selection> ASelection);
    // One pass of the worker (as the frame's timer runs it).
    void Pass();
    // Selects exactly these rows of a list (by position).
    static void SelectRows(QTreeWidget* AList, std::initializer_list<int> ARows);
    // The texts of a list's column, top to bottom.
    static std::vector<std::string> Column(const QTreeWidget* AList, int AColumn);
    // The warnings the reporter recorded so far.
    std::vector<std::string> Warnings() const;

    ScopedHeadlessReporter Reporter;
    std::unique_ptr<TFrameFFT> Frame;
    // What the file dialogs answer next (empty: Cancel), and the dialogs they saw.
    QStringList DialogAnswer;
    QStringList DialogTitles;
    QStringList DialogFileNames;
    // What the colour dialog answers (nothing: Cancel).
    std::optional<QColor> ColourAnswer;

private:
    FileDialogAnswer FPreviousFileAnswer;
    ColorDialogAnswer FPreviousColourAnswer;
};

} // namespace Tavo::FrameTesting
