// The velocity model and the map overlay that the preferences own: loaded at start-up and from
// the buttons, shown, removed and exported as XML. A file the user picks that does not load leaves
// the current model or overlay in use (it is read into a fresh object first); a file named in the
// settings that does not load at start-up is forgotten.
#include "main/shell/preferences/TfmPreferences.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/map/MapBase.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Numbers.h"
#include "main/core/ui/FileDialogs.h"
#include "main/engine/VelocityModelBase.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Only '/' is treated as a separator: "a/b.qtm" gives "b.qtm", and a name without a slash is
// returned whole.
std::string FilePart(const std::string& APath) {
    const std::size_t slash = APath.find_last_of('/');
    return slash == std::string::npos ? APath : APath.substr(slash + 1);
}

QString NumberText(double AValue) { return QString::fromStdString(Tavo::FloatToStr(AValue)); }

// Runs a dialog of the factories; the chosen file, or empty when cancelled.
std::string RunFileDialog(QFileDialog* ADialog) {
    // The unique_ptr takes ownership of the factory's dialog and deletes it on every return.
    std::unique_ptr<QFileDialog> dialog(ADialog);
    const QStringList files = ExecFileDialog(*dialog);
    // When several files are chosen, only the first is used.
    return files.isEmpty() ? std::string() : files.first().toStdString();
}

} // namespace

void TfmPreferences::FillVelocityModelTable(QTreeWidget* AList) {
    // Updates are off while the table is rebuilt, so it repaints once rather than once per row.
    AList->setUpdatesEnabled(false);
    AList->clear();
    const std::uint32_t count = FVelocityModel->GetCount();
    auto addRow = [&](std::uint32_t AIndex) {
        Tavo::VelocityChunk chunk;
        FVelocityModel->GetChunk(AIndex, chunk);
        new QTreeWidgetItem(AList, {NumberText(chunk.edistance), NumberText(chunk.depth), NumberText(chunk.takeoff),
                                    NumberText(chunk.incidence), NumberText(chunk.distance), NumberText(chunk.velocity)});
    };
    // Up to 20 chunks are listed in full. Longer models show the first 10, a row of dots and the
    // last 10: 25 chunks give rows 0–9, dots, then 15–24.
    if (count <= 20) {
        for (std::uint32_t i = 0; i < count; ++i) addRow(i);
    } else {
        for (std::uint32_t i = 0; i < 10; ++i) addRow(i);
        const QString dots = QStringLiteral("...");
        new QTreeWidgetItem(AList, {dots, dots, dots, dots, dots, dots});
        // count is unsigned, but count − 10 cannot wrap here, because this branch runs only when
        // count is above 20.
        for (std::uint32_t i = count - 10; i < count; ++i) addRow(i);
    }
    AList->setUpdatesEnabled(true);
}

bool TfmPreferences::LoadVelocityModelFile(const std::string& AFileName) {
    // On failure the warning takes its error text from this fresh model, since the old one was
    // never touched.
    auto model = std::make_unique<Tavo::VelocityModelBase>();
    const bool loaded = model->LoadFromFile(AFileName, false);
    if (loaded) {
        FVelocityModel = std::move(model);
        VelocityModelFile = AFileName;
        FModelLoaded = true;
        FillVelocityModelTable(FTomoTable);
    } else {
        Tavo::ShowWarning("The velocity model " + AFileName + " could not be loaded: " + model->LoadError() +
                          " The model in use has not been changed.");
    }
    // Apply is enabled even after a failed load.
    FApply->setEnabled(true);
    UpdateVelocityModelControls();
    return loaded;
}

void TfmPreferences::TomoModelClick() {
    // The model controls follow the feature switch as it was at start-up.
    if (!Tavo::GlobalGeneralData.FeatureTomography) return;
    const std::string file = RunFileDialog(CreateOpenDialog(
        this, QStringLiteral("Load tomography model"), QString::fromStdString(Tavo::GetDirectory(Tavo::dkRepository)),
        QStringLiteral("Tomography model file (*.qtm)|*.qtm"), QStringLiteral("qtm"), 1, QString()));
    if (!file.empty()) LoadVelocityModelFile(file);
    // This runs on a cancelled dialog as well, and again after a successful or failed load.
    UpdateVelocityModelControls();
}

void TfmPreferences::DeleteTomoModelClick() {
    // The existing model object is cleared in place, unlike a load, which replaces it.
    FVelocityModel->Clear();
    FTomoTable->clear();
    VelocityModelFile.clear();
    FModelLoaded = false;
    // Unchecking UseModel keeps the now empty model from staying selected.
    Button("UseModel")->setChecked(false);
    UpdateVelocityModelControls();
    FApply->setEnabled(true);
}

void TfmPreferences::ExportTomoXML() {
    const std::string file = RunFileDialog(CreateSaveDialog(
        this, QStringLiteral("Export velocity model"), QString::fromStdString(Tavo::GetDirectory(Tavo::dkOutput)),
        QStringLiteral("Extended Markup Language (*.xml)|*.xml"), QStringLiteral("xml"), 1,
        QStringLiteral("velocity_model")));
    if (file.empty()) return;
    try {
        // Only OrvException is caught and shown as a warning; any other exception leaves this
        // method.
        FVelocityModel->ExportXML(file);
    } catch (const Orvanda::OrvException& e) {
        Tavo::ShowWarningBecause("An error occurred while exporting tomography model to XML file.", e.Message());
    }
}

void TfmPreferences::LoadVelocityModelAtStartup() {
    // The guard keeps the processing box up for the whole load.
    Tavo::ProcessingBoxGuard busy;
    Tavo::ShowProcessing("Loading 1D tomographic model file: " + FilePart(VelocityModelFile));
    // Unlike a load chosen by the user, this reads straight into the model in use, so a failure
    // clears it.
    const bool loaded = FVelocityModel->LoadFromFile(VelocityModelFile, false);
    FModelLoaded = loaded;
    // UseModel can be switched on only after a successful start-up load.
    Button("UseModel")->setEnabled(loaded);
    if (loaded) {
        FillVelocityModelTable(FTomoTable);
    } else {
        FVelocityModel->Clear();
        VelocityModelFile.clear();
        FTomoTable->clear();
    }
    UpdateVelocityModelControls();
}

void TfmPreferences::SetMapButtons(bool AEnabled) {
    Command("DeleteMap")->setEnabled(AEnabled);
    Command("ExportMapButton")->setEnabled(AEnabled);
    FMapFileLabel->setText(MapFile.empty() ? QStringLiteral("No map overlay loaded.")
                                           : QStringLiteral("Map file: ") + QString::fromStdString(MapFile));
}

void TfmPreferences::LoadMapAtStartup() {
    Tavo::ProcessingBoxGuard busy;
    Tavo::ShowProcessing("Loading map file: " + FilePart(MapFile));
    // An empty MapFile skips Load altogether and counts as not loaded.
    const bool loaded = !MapFile.empty() && FMapOverlay->Load(MapFile);
    FMapLoaded = loaded;
    if (!loaded) {
        FMapOverlay->Clear();
        MapFile.clear();
    }
    SetMapButtons(loaded);
}

void TfmPreferences::LoadMapFile(const std::string& AFileName) {
    auto map = std::make_unique<Tavo::MapBase>();
    // A failed read leaves the overlay in use and MapFile as they were.
    if (map->Load(AFileName)) {
        FMapOverlay = std::move(map);
        MapFile = AFileName;
        FMapLoaded = true;
    } else {
        Tavo::ShowWarning("The map overlay " + AFileName + " could not be loaded: " + map->LastError() +
                          " The map in use has not been changed.");
    }
    // The buttons follow MapFile rather than this load's result, so a failed load keeps them
    // enabled while an earlier map is still loaded.
    SetMapButtons(!MapFile.empty());
    FApply->setEnabled(true);
}

void TfmPreferences::LoadMapClick() {
    const std::string file = RunFileDialog(CreateOpenDialog(
        window(), QStringLiteral("Load map overlay file"), QString::fromStdString(Tavo::GetDirectory(Tavo::dkRepository)),
        QStringLiteral("Map file (*.qmp)|*.qmp"), QString(), 1, QString()));
    if (!file.empty()) LoadMapFile(file);
}

void TfmPreferences::DeleteMapClick() {
    FMapOverlay->Clear();
    MapFile.clear();
    FMapLoaded = false;
    SetMapButtons(false);
    FApply->setEnabled(true);
}

void TfmPreferences::ExportMapButtonClick() {
    const std::string file = RunFileDialog(CreateSaveDialog(
        this, QStringLiteral("Export map as XML file"), QString::fromStdString(Tavo::GetDirectory(Tavo::dkOutput)),
        QStringLiteral("Extended Markup Language (*.xml)|*.xml"), QStringLiteral("xml"), 1, QStringLiteral("map")));
    if (file.empty()) return;
    std::string reason;
    // On failure ExportXML returns false and puts its explanation into reason, which the warning
    // then shows.
    if (!FMapOverlay->ExportXML(file, &reason))
        Tavo::ShowWarningBecause("An error occurred while exporting map to XML file..", reason);
}
