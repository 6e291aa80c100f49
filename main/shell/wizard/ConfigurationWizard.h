#pragma once
// Running the first-run configuration wizard and applying what the user chose: the preferences
// take the wizard's values, the chosen marker set replaces the marker definitions (quietly), the
// chosen velocity model is loaded (and used only when it loaded), and every setting is saved. Each
// of the import, the model load and the save reports its own failure as a warning; the remaining
// steps go on, so a missing shipped file never stops the first start.
//
// Main thread only.
#include <QString>

#include <functional>

class QWidget;
class TfmCreator;
class TfmPreferences;

// Shows the wizard modally (owned by AOwner) and applies its result to APreferences. Answers the
// full path of the profile's spectral-analysis settings file in the settings folder, or "" when
// the profile has none. Whether the user finished or cancelled the wizard does not matter; one
// closed by a quit request (QuitPending) applies nothing and answers "".
QString RunConfigurationWizard(QWidget* AOwner, TfmPreferences& APreferences);

// Applies a closed wizard's choices (steps 2 to 6 of RunConfigurationWizard).
QString ApplyConfigurationWizard(const TfmCreator& AWizard, TfmPreferences& APreferences);

// The preferences' "Run configuration tool" button: asks first, runs the wizard, hands the
// spectral settings file to AImportSpectralSettings when the file exists, then offers to close the
// program so that the new configuration takes effect.
void RunCreatorButtonClick(QWidget* AOwner, TfmPreferences& APreferences,
                           const std::function<void(const QString&)>& AImportSpectralSettings);
