// The spectral frame's settings through its controls and commands: the first start, the store, and
// the settings file exported and imported through the dialogs.
#include "main/spectral/ui/tests/FrameTesting.h"

#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

#include "graph/OrvGraph.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>
#include <fstream>

using namespace Tavo;
using namespace Tavo::FrameTesting;

namespace {

// Fixture that adds two helpers to FrameTest: a lookup of the frame's controls by object name, and
// the texts of the Info messages the reporter received.
class FrameSettings : public FrameTest {
protected:
    template <class T>
    T* Control(const char* AName) {
        T* control = Frame->findChild<T*>(QLatin1String(AName));
        EXPECT_NE(control, nullptr) << AName;
        return control;
    }
    std::vector<std::string> Infos() {
        // Gathers the Info messages in the order the reporter received them, the counterpart of
        // the fixture's Warnings.
        std::vector<std::string> texts;
        for (const auto& m : Reporter->Messages())
            if (m.MessageKind == HeadlessReporter::Kind::Info) texts.push_back(m.Text);
        return texts;
    }
};

// Settings in which every value differs from its default.
SpectralSettings EveryValueChanged() {
    // Starts from a default-constructed struct and keeps a second default instance, so every rule
    // below reads the default rather than a value already changed.
    SpectralSettings s;
    const SpectralSettings defaults;
    // Each table entry's Kind selects which pointer-to-member field it describes, so one loop
    // covers every setting without naming any.
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        switch (info.Kind) {
        case SpectralSettingKind::Bool: s.*info.BoolField = !(defaults.*info.BoolField); break;
        // Adding 3 modulo 6 can never give back the same number, so the index always changes:
        // default 2 gives 5, and default 4 gives 1.
        case SpectralSettingKind::Index: s.*info.IntField = (defaults.*info.IntField + 3) % 6; break;
        // Takes the value one below the entry's maximum, for example 14 for a maximum of 15.
        case SpectralSettingKind::Integer: s.*info.IntField = int(info.Maximum) - 1; break;
        case SpectralSettingKind::Real:
            // Takes the minimum plus three steps, rounded to six decimals so the value compares
            // equal after it passes through the controls and the file. For example, minimum 0.1
            // with step 0.01 gives 0.13.
            s.*info.RealField = std::round((info.Minimum + 3 * info.Step) * 1e6) / 1e6;
            break;
        // Prefixing a character makes the text differ from its default, even when the default is
        // empty.
        case SpectralSettingKind::Text: s.*info.TextField = "7" + (defaults.*info.TextField); break;
        }
    }
    return s;
}

} // namespace

TEST_F(FrameSettings, FirstStartShowsTheDefaultsAndStoresThem) {
    // SetUp erased this section, so the frame sees a first start.
    ASSERT_FALSE(Settings().KeyExists(SpectralSettingsSection));
    // Builds the frame directly instead of through MakeFrame, because MakeFrame's quick settings
    // would overwrite the defaults being checked.
    Frame = std::make_unique<TFrameFFT>();
    EXPECT_EQ(Control<QSpinBox>("seFFTLengthExponent")->value(), 12);
    EXPECT_EQ(Control<QComboBox>("cbIntegrateAfter")->currentText(), QStringLiteral("after mean removal (after 2)"));
    EXPECT_EQ(Control<QDoubleSpinBox>("seFc")->value(), 1.0);
    EXPECT_EQ(Control<QDoubleSpinBox>("seFcP")->value(), 0.52);
    EXPECT_EQ(Control<QDoubleSpinBox>("seFcS")->value(), 0.63);
    EXPECT_EQ(Control<QDoubleSpinBox>("seRc")->value(), 1.0);
    EXPECT_EQ(Control<QDoubleSpinBox>("seFcP")->text(), QStringLiteral("0.52"));
    EXPECT_EQ(Control<QDoubleSpinBox>("seVelocityS")->text(), QStringLiteral("3240"));
    const std::pair<const char*, const char*> limits[] = {
        {"edXMin", "1"}, {"edXMax", "1000"}, {"edYMin", "1e-9"}, {"edYMax", "1e-6"}};
    for (const auto& [name, text] : limits) EXPECT_EQ(Control<QLineEdit>(name)->text().toStdString(), text);
    // The length label shows 2 to the power of the exponent: 2^12 = 4096.
    EXPECT_EQ(Frame->Label32->text(), QStringLiteral("Length = 4096"));
    // With the defaults, the P radius control is off. The next test shows it enabled once
    // UseMadariaga is false.
    EXPECT_FALSE(Control<QDoubleSpinBox>("seRadiusP")->isEnabled());
    EXPECT_TRUE(Control<QDoubleSpinBox>("seRadiusDefault")->isEnabled());
    EXPECT_TRUE(Control<QDoubleSpinBox>("seCutoffFrequency")->isEnabled());
    EXPECT_TRUE(Control<QSpinBox>("seFFTLengthExponent")->isEnabled());
    // The controls read back exactly a default-constructed SpectralSettings, so the values the
    // controls show at start agree with the struct's defaults.
    EXPECT_EQ(Frame->ControlSettings(), SpectralSettings());
    // A first start writes all 66 values of the section to the store.
    EXPECT_EQ(Settings().ValueNames(SpectralSettingsSection).size(), 66u);
    EXPECT_TRUE(Reporter->Messages().empty());
}

TEST_F(FrameSettings, StoredValuesComeBackAndDriveTheDependentControls) {
    SpectralSettings stored;
    // Each field set here drives a dependent control. DynamicLength disables the exponent,
    // UseMadariaga false enables the P radius, UseCutoffFrequency false disables the cutoff, and
    // XLinearScale turns off the log axis, disables the X limits and checks the menu action.
    stored.DynamicLength = true;
    stored.UseMadariaga = false;
    stored.UseCutoffFrequency = false;
    stored.XLinearScale = true;
    stored.FFTLengthExponent = 10;
    // The values are stored before the frame exists, because the constructor is what reads them.
    ASSERT_TRUE(SaveSpectralSettings(Settings(), stored));
    Frame = std::make_unique<TFrameFFT>();
    EXPECT_EQ(Frame->ControlSettings(), stored);
    EXPECT_FALSE(Control<QSpinBox>("seFFTLengthExponent")->isEnabled());
    EXPECT_TRUE(Control<QDoubleSpinBox>("seRadiusP")->isEnabled());
    EXPECT_FALSE(Control<QDoubleSpinBox>("seCutoffFrequency")->isEnabled());
    EXPECT_FALSE(Frame->Graph->AxisBottom()->LogScale());
    EXPECT_FALSE(Frame->edXMin->isEnabled());
    // The exponent of 10 gives 2^10 = 1024.
    EXPECT_EQ(Frame->Label32->text(), QStringLiteral("Length = 1024"));
    EXPECT_TRUE(Frame->mLinearXScale->isChecked());

    // Changed controls reach the store by "Save settings" and come back by "Load settings".
    Control<QSpinBox>("seFFTLengthExponent")->setValue(14);
    // The store now holds 14. Changing the control to 7 afterwards proves that the value after
    // loading comes from the store, not from the control.
    Frame->mSaveSettings->trigger();
    Control<QSpinBox>("seFFTLengthExponent")->setValue(7);
    Frame->mLoadSettings->trigger();
    EXPECT_EQ(Control<QSpinBox>("seFFTLengthExponent")->value(), 14);
}

TEST_F(FrameSettings, ExportThenImportThroughTheDialogsReproducesEveryControl) {
    Frame = std::make_unique<TFrameFFT>();
    Testing::ScratchDir dir;
    const SpectralSettings changed = EveryValueChanged();
    // The ASSERT checks that every changed value survives the controls before any file is
    // involved.
    Frame->ApplySettings(changed);
    ASSERT_EQ(Frame->ControlSettings(), changed);

    const std::string file = dir.File("site.xml");
    // DialogAnswer is what the file dialog hook installed in SetUp returns.
    DialogAnswer = {QString::fromStdString(file)};
    Frame->mExportAsXML->trigger();
    EXPECT_EQ(DialogTitles.last(), QStringLiteral("Export module settings"));
    // DialogFileNames records the file name the dialog was opened with, that is, the suggested
    // name.
    EXPECT_EQ(DialogFileNames.last(), QStringLiteral("spectral_analysis_settings.xml"));
    // The whole vector is compared, so the export must produce exactly one Info message.
    EXPECT_EQ(Infos(), std::vector<std::string>{"Spectral analysis module settings have been successfully exported."});

    // Resets the controls so the import has to restore every changed value. DialogAnswer still
    // names the exported file.
    Frame->ApplySettings(SpectralSettings());
    Frame->mImportFromXML->trigger();
    EXPECT_EQ(DialogTitles.last(), QStringLiteral("Import module settings"));
    EXPECT_EQ(Frame->ControlSettings(), changed);
    EXPECT_EQ(Infos().back(), "Spectral analysis module settings have been successfully imported.");
    // An imported file is kept in the store.
    EXPECT_EQ(LoadSpectralSettings(Settings()), changed);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(FrameSettings, RefusedImportsChangeNoControl) {
    Frame = std::make_unique<TFrameFFT>();
    Testing::ScratchDir dir;
    const std::string good = dir.File("good.xml");
    // The exporter writes a valid file whose text serves as the template for the broken variants
    // below.
    ASSERT_TRUE(ExportSpectralSettings(good, EveryValueChanged()));
    const std::string text = Testing::ReadText(good);

    const std::string other = dir.File("other.xml");
    std::string otherText = text;
    // 17 is the length of "spectral_analysis". Adding a trailing space makes the first occurrence
    // of that name no longer match.
    otherText.replace(otherText.find("spectral_analysis"), 17, "spectral_analysis ");
    // The temporary stream writes the text and closes the file at the end of the statement.
    std::ofstream(other) << otherText;
    const std::string truncated = dir.File("truncated.xml");
    // Keeping only the first half leaves the XML unterminated.
    std::ofstream(truncated) << text.substr(0, text.size() / 2);
    const std::string hostile = dir.File("hostile.xml");
    std::string hostileText = text;
    // 34 is the length of the searched text, so the insertion lands right after the opening quote.
    // It prepends 20 digits to the exponent's value.
    const std::size_t at = hostileText.find("name=\"fft_length_exponent\" value=\"");
    ASSERT_NE(at, std::string::npos);
    hostileText.insert(at + 34, "99999999999999999999");
    std::ofstream(hostile) << hostileText;
    const std::string notSettings = dir.File("results.xml");
    // Well-formed XML in the results layout that holds no settings.
    std::ofstream(notSettings) << "<?xml version=\"1.0\"?><tavo><data><selections/></data></tavo>";

    // Each case pairs a file with the expected warning. The last three use a generic message that
    // continues with details, so only its start is compared.
    const struct {
        std::string File;
        std::string Warning;
    } cases[] = {
        {other, "An error occured while importing the spectral analysis module settings file."},
        {dir.File("missing.xml"), "An error occured while importing the spectral analysis module settings file."},
        {truncated, "An error occured while importing settings file: "},
        {hostile, "An error occured while importing settings file: "},
        {notSettings, "An error occured while importing settings file: "},
    };
    // The controls hold the defaults of a freshly built frame; every refused import must leave
    // them as they are.
    const SpectralSettings before = Frame->ControlSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // Clearing the messages lets each case count only its own warning.
        Reporter->ClearMessages();
        DialogAnswer = {QString::fromStdString(c.File)};
        Frame->mImportFromXML->trigger();
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].substr(0, c.Warning.size()), c.Warning);
        EXPECT_EQ(Frame->ControlSettings(), before);
    }
    // Unlike a successful import, a refused one leaves the store unchanged as well.
    EXPECT_EQ(LoadSpectralSettings(Settings()), before);
}
