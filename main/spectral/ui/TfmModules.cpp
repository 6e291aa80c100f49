/*
 * Builds the modules window and routes calls into its one module, the spectral analysis frame. A
 * stacked layout holds a page control with tabs on the west side, which carries the frame's page,
 * and a centred "No active module." caption. The constructor ends with SetCloseAction(Minimize),
 * which sets delete-on-close and calls MakePermanent. The public methods show or hide the spectral
 * page, import and store the wizard's settings file through the frame, and bring a selection's
 * results into view.
 */
#include "main/spectral/ui/TfmModules.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/WorkArea.h"
#include "main/spectral/ui/TFrameFFT.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace Tavo {

TfmModules::TfmModules(QWidget* AOwner) : QMdiSubWindow(AOwner) {
    setObjectName(QStringLiteral("fmModules"));
    setWindowTitle(QStringLiteral("Modules"));
    ModulePanel = new QWidget(this);
    ModulePanel->setObjectName(QStringLiteral("ModulePanel"));
    // The panel shows the module pages, or its caption when no page is visible.
    FPanelLayout = new QStackedLayout(ModulePanel);
    ModulePanelCaption = new QLabel(QStringLiteral("No active module."), ModulePanel);
    ModulePanelCaption->setObjectName(QStringLiteral("ModulePanelCaption"));
    ModulePanelCaption->setAlignment(Qt::AlignCenter);
    PageModules = new QTabWidget(ModulePanel);
    PageModules->setObjectName(QStringLiteral("PageModules"));
    PageModules->setTabPosition(QTabWidget::West);
    RightTabSheet1 = new QWidget;
    RightTabSheet1->setObjectName(QStringLiteral("RightTabSheet1"));
    auto* page = new QVBoxLayout(RightTabSheet1);
    page->setContentsMargins(0, 0, 0, 0);
    FrameFFT = new TFrameFFT(RightTabSheet1);
    page->addWidget(FrameFFT);
    PageModules->addTab(RightTabSheet1, QStringLiteral("Spectral analysis"));
    FPanelLayout->addWidget(PageModules);
    FPanelLayout->addWidget(ModulePanelCaption);
    // The page control is current at first; ShowSpectralPage can switch to the caption later.
    FPanelLayout->setCurrentWidget(PageModules);
    setWidget(ModulePanel);
    setMinimumSize(MinimumSize);
    resize(DesignSize);
    SetCloseAction(CloseActionKind::Minimize);
}

TfmModules::~TfmModules() = default;

TfmModules::CloseActionKind TfmModules::CloseAction() const {
    // The answer comes from IsClosingBlocked on each call, not from what SetCloseAction last
    // received.
    return IsClosingBlocked(this) ? CloseActionKind::Minimize : CloseActionKind::Free;
}

void TfmModules::SetCloseAction(CloseActionKind AAction) {
    // Delete-on-close is set for both kinds, so MakePermanent or AllowPermanentClose alone decides
    // what closing does.
    setAttribute(Qt::WA_DeleteOnClose);
    if (AAction == CloseActionKind::Minimize)
        MakePermanent(this);
    else
        AllowPermanentClose(this);
}

void TfmModules::ShowSpectralPage(bool AVisible) {
    const int index = PageModules->indexOf(RightTabSheet1);
    PageModules->setTabText(index, QStringLiteral("Spectral analysis"));
    PageModules->setTabVisible(index, AVisible);
    bool any = false;
    // With only the spectral tab and it hidden, any stays false and the caption is shown.
    for (int i = 0; i < PageModules->count(); ++i) any = any || PageModules->isTabVisible(i);
    FPanelLayout->setCurrentWidget(any ? static_cast<QWidget*>(PageModules) : ModulePanelCaption);
}

void TfmModules::PrepareModules(bool AFeatureOn, const std::string& AWizardSettingsFile) {
    ShowSpectralPage(AFeatureOn);
    ImportWizardSettings(AWizardSettingsFile);
}

void TfmModules::ImportWizardSettings(const std::string& AWizardSettingsFile) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be checked counts as missing, and
    // nothing is imported or stored.
    if (AWizardSettingsFile.empty() || !std::filesystem::is_regular_file(AWizardSettingsFile, error)) return;
    try {
        // A false return (foreign or unreadable file) is not reported here; only an OrvException
        // is.
        FrameFFT->ImportSettings(AWizardSettingsFile);
    } catch (const Orvanda::OrvException& e) {
        ShowWarning(std::string("An error occured while importing settings file: ") + e.Message());
    }
    // Runs after success, a false return or a caught exception, so the store always gets what the
    // controls show.
    FrameFFT->SaveSettings();
}

void TfmModules::ShowSelectionResults(std::int32_t ASerial) {
    BringToFront(this);
    PageModules->setCurrentWidget(RightTabSheet1);
    FrameFFT->RevealSelection(ASerial);
}

} // namespace Tavo
