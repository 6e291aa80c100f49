#pragma once
// The modules window: the permanent MDI child that hosts the analysis modules. It holds one module,
// the spectral analysis frame, on a page of its own; when no module page is visible the window
// shows "No active module." instead. The main window makes it once, minimised, at its first show;
// closing it only minimises it until the main window lets the permanent windows go, and it is freed
// with the main window (which ends the spectral worker with it).
//
// Other parts of the program reach the spectral module through FrameFFT: the documents' selections
// (SelectionReceiver.h), the send-selection command's module name, the wizard's settings import.
// Main thread only.
#include "main/core/ui/MdiChild.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <string>

class QLabel;
class QStackedLayout;
class QTabWidget;

namespace Tavo {

class TFrameFFT;

class TfmModules : public QMdiSubWindow, public MdiChild {
    Q_OBJECT
public:
    // The client area it is made with, and the smallest it may become.
    static constexpr QSize DesignSize{1052, 624};
    static constexpr QSize MinimumSize{523, 262};

    explicit TfmModules(QWidget* AOwner = nullptr);
    ~TfmModules() override;

    WindowKind Kind() const override { return wkModules; }

    // What closing the window does: minimise it (while the program runs) or free it.
    enum class CloseActionKind { Minimize, Free };
    CloseActionKind CloseAction() const;
    void SetCloseAction(CloseActionKind AAction);

    // The spectral page's caption and visibility (the spectral feature switch); the page control
    // hides, showing "No active module.", when no module page is visible.
    void ShowSpectralPage(bool AVisible);
    // The first show's set-up: the page as the feature switch says, and the spectral settings file
    // the configuration wizard chose (none when empty or missing) imported and stored. A file that
    // cannot be read is reported; the settings are stored whatever the import gave.
    void PrepareModules(bool AFeatureOn, const std::string& AWizardSettingsFile);
    // The wizard's spectral settings file imported into the spectral module and stored (nothing for
    // an empty or missing file); also after the wizard runs from the preferences.
    void ImportWizardSettings(const std::string& AWizardSettingsFile);
    // After selections were sent: the window restored in the free room of the work area, raised and
    // active, on the spectral module's results with the row of the selection of that serial in view
    // once it is analysed.
    void ShowSelectionResults(std::int32_t ASerial);

    QWidget* ModulePanel = nullptr;
    QLabel* ModulePanelCaption = nullptr;
    QTabWidget* PageModules = nullptr;
    QWidget* RightTabSheet1 = nullptr;
    TFrameFFT* FrameFFT = nullptr;

private:
    QStackedLayout* FPanelLayout = nullptr;
};

} // namespace Tavo
