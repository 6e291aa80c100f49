/*
 * Applies the choices of a closed TfmCreator dialog to TfmPreferences and runs that dialog from
 * the preferences button. RunCreatorButtonClick asks first, then RunConfigurationWizard shows the
 * modal dialog. Unless a quit request is pending, it passes the dialog to
 * ApplyConfigurationWizard. That function writes the settings, imports the marker set, loads the
 * velocity model and saves, each inside Step, so a throw becomes a warning and the later steps
 * still run. The spectral settings path is only worked out here. The button handler imports it
 * through its callback, then offers a restart.
 */
#include "main/shell/wizard/ConfigurationWizard.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/QuitRequests.h"
#include "main/shell/markers/MarkerEditorPage.h"
#include "main/shell/preferences/TfmPreferences.h"
#include "main/shell/wizard/TfmCreator.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include <filesystem>

namespace {

std::string ToStd(const QString& AText) { return AText.toStdString(); }

// One step of applying the result: whatever it throws becomes a warning and the next step runs.
void Step(const std::function<void()>& AWork) {
    try {
        AWork();
    } catch (...) {
        Tavo::ShowWarning(CurrentExceptionText());
    }
}

} // namespace

QString ApplyConfigurationWizard(const TfmCreator& AWizard, TfmPreferences& APreferences) {
    Step([&] {
        APreferences.SetSettingText("DefaultOperator", ToStd(AWizard.Name->text()));
        // Each edit's objectName is its setting key, so the edit named "dp" writes the setting
        // "dp". Renaming one of these edits in TfmCreator renames the stored setting.
        for (const QLineEdit* edit : {AWizard.dd, AWizard.dp, AWizard.aa, AWizard.bb, AWizard.V, AWizard.Va,
                                      AWizard.Vb, AWizard.AdditionalVADistance, AWizard.AdditionalVBDistance,
                                      AWizard.Density})
            APreferences.SetSettingText(ToStd(edit->objectName()), ToStd(edit->text()));
        // Keys are spelled out because some differ from the box's name: FeatureAutoUpdate is
        // stored as "UpdateMessage" and StationTest as "JacknifeTest".
        const std::pair<const char*, const QCheckBox*> checks[] = {
            {"ReverseX", AWizard.ReverseX},
            {"ReverseY", AWizard.ReverseY},
            {"ReverseOrientation", AWizard.ReverseOrientation},
            {"FeatureTomography", AWizard.FeatureTomography},
            {"FeatureSpectralAnalysis", AWizard.FeatureSpectralAnalysis},
            {"UpdateMessage", AWizard.FeatureAutoUpdate},
            {"RemoveTrend", AWizard.RemoveTrend},
            {"RemoveMean", AWizard.RemoveMean},
            {"MovingAverageFilter", AWizard.MovingAverageFilter},
            {"IgnoreAOI", AWizard.IgnoreAOI},
            {"DepthTest", AWizard.DepthTest},
            {"JacknifeTest", AWizard.StationTest},
            {"SuppressHighAOI", AWizard.SuppressHighAOI},
        };
        for (const auto& [name, box] : checks) APreferences.SetSettingText(name, box->isChecked() ? "1" : "0");
        // The spin box keeps the value within 5..500, and it is stored as decimal text.
        APreferences.SetSettingText("MAvFilterLength", std::to_string(AWizard.MAvFilterLength->value()));
    });
    // Empty when no marker set radio was checked, because FormClose clears it first.
    if (!AWizard.MarkerSetFile.isEmpty())
        Step([&] {
            const QString file = QString::fromStdString(Tavo::GetDirectory(Tavo::dkMarkers, ToStd(AWizard.MarkerSetFile)));
            APreferences.MarkerEditor->ImportMarkerFile(file, true);
        });
    if (!AWizard.TomoModelFile.isEmpty())
        Step([&] {
            // The model is used only when it loaded.
            if (APreferences.LoadVelocityModelFile(Tavo::GetDirectory(Tavo::dkVelocityModels, ToStd(AWizard.TomoModelFile))))
                APreferences.SetSettingText("UseModel", "1");
        });
    // The path is built whether or not the file exists; RunCreatorButtonClick checks that before
    // importing.
    const QString result = AWizard.SpectralSettingsFile.isEmpty()
                               ? QString()
                               : QString::fromStdString(
                                     Tavo::GetDirectory(Tavo::dkSettings, ToStd(AWizard.SpectralSettingsFile)));
    // The save comes last so that it includes "UseModel" when the model loaded; a failed save is
    // only a warning.
    Step([&] { APreferences.SaveSettings(); });
    return result;
}

QString RunConfigurationWizard(QWidget* AOwner, TfmPreferences& APreferences) {
    TfmCreator wizard(AOwner);
    // The exec result is ignored: done() has already filled MarkerSetFile and TomoModelFile,
    // whether the dialog was accepted or rejected.
    wizard.exec();
    // A quit request (a logout, Ctrl+C) closed the tool, not the user: nothing was chosen.
    if (QuitPending()) return QString();
    return ApplyConfigurationWizard(wizard, APreferences);
}

void RunCreatorButtonClick(QWidget* AOwner, TfmPreferences& APreferences,
                           const std::function<void(const QString&)>& AImportSpectralSettings) {
    if (!Tavo::AskYesNo("Do you want to run the configuration tool?")) return;
    const QString settings = RunConfigurationWizard(AOwner, APreferences);
    // A quit that arrived while the wizard was open skips the import and the restart offer.
    if (QuitPending()) return;
    // The error_code overload reports a bad path as false instead of throwing.
    std::error_code error;
    if (!settings.isEmpty() && std::filesystem::is_regular_file(ToStd(settings), error) && AImportSpectralSettings)
        Step([&] { AImportSpectralSettings(settings); });
    // The restart offer comes even when nothing was imported.
    APreferences.AskRestart();
}
