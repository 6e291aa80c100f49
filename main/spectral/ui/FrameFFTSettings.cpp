// The spectral frame's settings: the option controls as a settings record and back, the settings
// store, the settings file, and the four settings commands.
#include "main/spectral/ui/TFrameFFT.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

namespace Tavo {

namespace {

// One filter shared by the settings export and import dialogs.
const QString SettingsFilter = QStringLiteral("Extended Markup Language (*.xml)|*.xml");

} // namespace

// Walks the settings table. Each entry names a control in FOptionControls and a member pointer
// into SpectralSettings, and its Kind picks the widget cast and the field filled. Kind must match
// the control's real class, since static_cast does not check.
SpectralSettings TFrameFFT::ControlSettings() const {
    SpectralSettings s;
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        QWidget* control = FOptionControls.at(info.Control);
        switch (info.Kind) {
        case SpectralSettingKind::Bool: s.*info.BoolField = static_cast<QCheckBox*>(control)->isChecked(); break;
        case SpectralSettingKind::Index: s.*info.IntField = static_cast<QComboBox*>(control)->currentIndex(); break;
        case SpectralSettingKind::Integer: s.*info.IntField = static_cast<QSpinBox*>(control)->value(); break;
        case SpectralSettingKind::Real: s.*info.RealField = static_cast<QDoubleSpinBox*>(control)->value(); break;
        case SpectralSettingKind::Text:
            s.*info.TextField = static_cast<QLineEdit*>(control)->text().toStdString();
            break;
        }
    }
    return s;
}

// Clamps a copy, so the caller's record stays as given. The clamped values are then written into
// the controls through the same table ControlSettings reads.
void TFrameFFT::ApplySettings(const SpectralSettings& ASettings) {
    SpectralSettings s = ASettings;
    s.Clamp();
    for (const SpectralSettingInfo& info : SpectralSettingTable()) {
        QWidget* control = FOptionControls.at(info.Control);
        switch (info.Kind) {
        case SpectralSettingKind::Bool: static_cast<QCheckBox*>(control)->setChecked(s.*info.BoolField); break;
        case SpectralSettingKind::Index: static_cast<QComboBox*>(control)->setCurrentIndex(s.*info.IntField); break;
        case SpectralSettingKind::Integer: static_cast<QSpinBox*>(control)->setValue(s.*info.IntField); break;
        case SpectralSettingKind::Real: static_cast<QDoubleSpinBox*>(control)->setValue(s.*info.RealField); break;
        case SpectralSettingKind::Text:
            static_cast<QLineEdit*>(control)->setText(QString::fromStdString(s.*info.TextField));
            break;
        }
    }
    // A box set here has not been clicked: what its click would do follows now.
    RunDependentHandlers();
}

void TFrameFFT::LoadSettings() {
    SpectralSettings s;
    try {
        s = LoadSpectralSettings(Settings());
    } catch (...) {
        // A store that cannot be read leaves the defaults; the frame must come up all the same.
    }
    // Runs in both cases, so the dependent handlers and refresh posts follow whether or not
    // loading succeeded.
    ApplySettings(s);
}

// The store's file name is taken first so the warning can name it. If Settings() throws before
// that, the default file name is used. A false return and an exception both end in the warning and
// false.
bool TFrameFFT::SaveSettings() {
    std::string file;
    try {
        SettingsStore& store = Settings();
        file = store.FileName();
        if (SaveSpectralSettings(store, ControlSettings())) return true;
    } catch (...) {
        if (file.empty()) file = SettingsStore::DefaultFileName();
    }
    ShowWarning("Failed to export file: " + file);
    return false;
}

void TFrameFFT::WriteSettingsXML(XMLExporter& ADoc) const { WriteSpectralSettingsXML(ADoc, ControlSettings()); }

bool TFrameFFT::ExportSettings(const std::string& AFileName) const {
    return ExportSpectralSettings(AFileName, ControlSettings());
}

// The record starts from the current controls, and the controls change only when the import
// reports success.
bool TFrameFFT::ImportSettings(const std::string& AFileName) {
    SpectralSettings s = ControlSettings();
    if (!ImportSpectralSettings(AFileName, s)) return false;
    ApplySettings(s);
    return true;
}

void TFrameFFT::mLoadSettingsExecute() {
    RunGuarded([this] { LoadSettings(); });
}

void TFrameFFT::mSaveSettingsExecute() {
    RunGuarded([this] { SaveSettings(); });
}

// Offers SpectralSettingsFileName in the output folder; a cancelled dialog does nothing.
void TFrameFFT::mExportAsXMLExecute() {
    RunGuarded([this] {
        std::unique_ptr<QFileDialog> dialog(CreateSaveDialog(
            DialogOwner(), QStringLiteral("Export module settings"), QString::fromStdString(GetDirectory(dkOutput)),
            SettingsFilter, QStringLiteral("xml"), 1, QString::fromLatin1(SpectralSettingsFileName)));
        const QStringList files = ExecFileDialog(*dialog);
        if (files.isEmpty()) return;
        if (ExportSettings(files.first().toStdString()))
            ShowInfo("Spectral analysis module settings have been successfully exported.");
        else
            ShowWarning("An error occured while saving spectral analysis settings file.");
    });
}

// Opens in the repository folder. A successful import is also saved to the settings store, and a
// failed save shows its own warning. OrvException messages are shown with their text, and anything
// else gets a generic warning.
void TFrameFFT::mImportFromXMLExecute() {
    RunGuarded([this] {
        std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(
            DialogOwner(), QStringLiteral("Import module settings"),
            QString::fromStdString(GetDirectory(dkRepository)), SettingsFilter, QStringLiteral("xml"), 1, QString()));
        const QStringList files = ExecFileDialog(*dialog);
        if (files.isEmpty()) return;
        try {
            if (ImportSettings(files.first().toStdString())) {
                ShowInfo("Spectral analysis module settings have been successfully imported.");
                SaveSettings();
            } else {
                ShowWarning("An error occured while importing the spectral analysis module settings file.");
            }
        } catch (const Orvanda::OrvException& e) {
            ShowWarning(std::string("An error occured while importing settings file: ") + e.Message());
        } catch (...) {
            ShowWarning("An undefined error occured while importing settings file. ");
        }
    });
}

} // namespace Tavo
