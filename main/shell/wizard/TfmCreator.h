#pragma once
// The first-run configuration wizard: nine pages in a stack (welcome, site profile, user name,
// optional modules, marker set, simple velocity model, signal processing and inversion tests,
// coordinate system, closing words) that set up the preferences for one of eleven site profiles
// (CreatorProfiles.h) and let the user adjust the result.
//
// Choosing a profile sets every option it covers and draws the options it does not recommend in
// the palette's disabled-text colour. On page 2, while "Modify selected profile" is unchecked, the
// right button reads "Finish" and ends the wizard with the profile's values. Every way of closing
// (Finish, the close box, Escape) ends with the same result: MarkerSetFile, TomoModelFile and
// SpectralSettingsFile name the files to apply (RunConfigurationWizard applies them).
//
// Main thread only.
#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace Orvanda {
class TOrvGraph;
}

namespace Tavo {
struct CreatorProfile;
}

class TfmCreator : public QDialog {
    Q_OBJECT
public:
    explicit TfmCreator(QWidget* AOwner = nullptr);

    static constexpr int PageCount = 9;

    // --- Result (set when the wizard closes; SpectralSettingsFile also by each profile) ----------
    // File of the checked marker set in the marker-set folder; empty when none is checked.
    QString MarkerSetFile;
    // File of the chosen velocity model in the velocity-model folder; empty when none is chosen.
    QString TomoModelFile;
    // File of the profile's spectral settings in the settings folder; empty when none.
    QString SpectralSettingsFile;

    // --- Handlers (also what tests drive) ------------------------------------------------------
    // Applies the checked profile (tables a to d of the profiles).
    void ChangeSet();
    // Button captions and states and the window caption for the page on show.
    void PControlChange();
    void LeftClick();
    void RightClick();
    void ChooseDefaultsClick();
    void ChooseDefaults2Click();
    // Captions and directions of the axis diagram from the three coordinate check boxes.
    void UpdateSystem();
    // The name of the axis diagram's series: the arrows of the two coordinates.
    static constexpr const char* CoordinateArrowsSeries = "CoordinateArrows";
    void MarkerTomoClick();

    // The profile whose radio button is checked.
    const Tavo::CreatorProfile* CheckedProfile() const;
    // The colour of options the profile recommends, and of those it does not.
    QColor NormalColour() const;
    QColor GreyColour() const;
    // The colour an option (or its label) is drawn in.
    static QColor OptionColour(const QWidget* AControl);

    // --- Controls ------------------------------------------------------------------------------
    QStackedWidget* PControl;
    QPushButton* Left;
    QPushButton* Right;
    QPushButton* Button1;
    QCheckBox* ModifySettings;
    QCheckBox* FeatureAutoUpdate;
    QLineEdit* Name;
    QCheckBox* FeatureTomography;
    QCheckBox* FeatureSpectralAnalysis;
    QComboBox* TomoModel;
    QCheckBox* ChooseDefaults;
    QLineEdit* dp;
    QLineEdit* dd;
    QLineEdit* Density;
    QLineEdit* V;
    QLineEdit* Va;
    QLineEdit* Vb;
    QLineEdit* AdditionalVADistance;
    QLineEdit* AdditionalVBDistance;
    QLineEdit* aa;
    QLineEdit* bb;
    QCheckBox* RemoveMean;
    QCheckBox* RemoveTrend;
    QCheckBox* MovingAverageFilter;
    QSpinBox* MAvFilterLength;
    QCheckBox* IgnoreAOI;
    QCheckBox* StationTest;
    QCheckBox* DepthTest;
    QCheckBox* SuppressHighAOI;
    QCheckBox* ChooseDefaults2;
    QCheckBox* ReverseOrientation;
    QCheckBox* ReverseX;
    QCheckBox* ReverseY;
    Orvanda::TOrvGraph* Graph;
    QButtonGroup* Profiles;
    QButtonGroup* MarkerSets;

    // A control or label of the wizard by its name; null when there is none.
    QWidget* Control(const QString& AName) const;
    template <class T> T* Find(const char* AName) const { return qobject_cast<T*>(Control(QLatin1String(AName))); }

protected:
    void showEvent(QShowEvent* AEvent) override;

public slots:
    void done(int AResult) override;

private:
    QWidget* BuildWelcomePage();
    QWidget* BuildProfilePage();
    QWidget* BuildNamePage();
    QWidget* BuildModulesPage();
    QWidget* BuildMarkerPage();
    QWidget* BuildModelPage();
    QWidget* BuildProcessingPage();
    QWidget* BuildCoordinatePage();
    QWidget* BuildClosingPage();
    void DrawCoordinateArrows(const std::string& AHorizontal, const std::string& AVertical);

    QLabel* Text(QWidget* AParent, const char* AName, const QString& ACaption, bool AHeading = false);
    QCheckBox* Check(QWidget* AParent, const char* AName, const QString& ACaption);
    QLineEdit* ModelEdit(QWidget* AParent, const char* AName);
    // A check box (or radio button) with its explanation label beneath it.
    void AddOption(QVBoxLayout* ALayout, QAbstractButton* AOption, const QString& AExplanation);

    // Sets a check box's or radio button's state and its colour (grey: not recommended).
    void SetOption(QAbstractButton* AOption, bool AChecked, bool AGrey);
    // Sets the colour of a label or another control.
    void MarkOption(QWidget* AControl, bool AGrey);
    // The option's colour for the profile, given to its explanation label too.
    void ColourOption(const Tavo::CreatorProfile& AProfile, QAbstractButton* AOption, bool AChecked);
    void SetModelDefaults(const Tavo::CreatorProfile& AProfile);
    // The result fields from the controls (every way of closing).
    void FormClose();

    std::vector<QWidget*> FModelGroup; // the model edits and their labels
};
