/*
 * Builds the welcome window: a banner heading, two introduction texts, headings with clickable
 * link labels in two columns, and a checkbox that stores whether the window is shown again. Each
 * link label carries an integer Tag property, and LinkTarget maps the tag to a local document path
 * or a web address. A label is disabled when its target is empty. The dialog filters the link
 * labels' events to underline them on hover and to open the target on a left-button release inside
 * the label.
 */
#include "main/shell/info/TfmOverview.h"

#include "main/core/manual/DocumentOpener.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/Guarded.h"
#include "main/shell/StartUpTexts.h"
#include "main/shell/WebAddresses.h"
#include "main/shell/info/InfoPictures.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A document that is not installed is no target: its link is shown disabled rather than doing
// nothing when clicked.
std::string LocalDocument(int AFolderKind, const char* AName) {
    const std::string path = Tavo::GetDirectory(AFolderKind, AName);
    // An empty path, or one that is not a regular file, gives an empty target.
    return path.empty() || !QFileInfo(QString::fromStdString(path)).isFile() ? std::string() : path;
}

QLabel* Heading(QWidget* AParent, const char* AName, const QString& AText) {
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(QString::fromLatin1(AName));
    label->setFont(InfoFont(14, true));
    label->setContentsMargins(0, 8, 0, 2);
    return label;
}

} // namespace

std::string TfmOverview::LinkTarget(int ATag) {
    // Tags 1 to 5 are local documents, 9 is the web site, and 10 to 13 index VideoAddresses from
    // 0; for example, tag 12 reads VideoAddresses[2]. Every other tag falls to the default case,
    // which returns an empty target.
    switch (ATag) {
    case 1: return LocalDocument(Tavo::dkProgram, "tavo.pdf");
    case 2: return LocalDocument(Tavo::dkPdfDocuments, "instalacja_i_konfiguracja.pdf");
    case 3: return LocalDocument(Tavo::dkPdfDocuments, "wymagania_sygnaly.pdf");
    case 4: return LocalDocument(Tavo::dkPdfDocuments, "pierwsze_kroki.pdf");
    case 5: return LocalDocument(Tavo::dkPdfDocuments, "plugin_reference_manual.pdf");
    // 6 to 8: the presentations are programs of another system, written into a folder the user
    // can change; the program starts none of them.
    case 9: return TavoWebSiteAddress;
    case 10:
    case 11:
    case 12:
    case 13: return VideoAddresses[ATag - 10];
    default: return {};
    }
}

TfmOverview::TfmOverview(QWidget* AOwner) : QDialog(AOwner) {
    TInfoBanner* banner = nullptr;
    QVBoxLayout* layout =
        SetUpInfoWindow(*this, "fmOverview", QStringLiteral("Welcome!"), ClientWidth, ClientHeight, true, &banner);
    Label21 = banner->AddLabel("Label21", QStringLiteral("Welcome to TAVO!"), InfoFont(30, true));

    auto* body = new QVBoxLayout();
    body->setContentsMargins(20, 10, 20, 6);
    body->setSpacing(2);
    Label1 = new QLabel(QStringLiteral("Welcome to TAVO, the application which can be used to calculate moment tensor "
                                       "solutions and spectral parameters."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(
        QStringLiteral("Together with application, additional technical documentation has been installed"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    body->addWidget(Label1);
    body->addWidget(Label2);

    auto* columns = new QHBoxLayout();
    columns->setSpacing(30);
    auto* left = new QVBoxLayout();
    left->setSpacing(1);
    auto* right = new QVBoxLayout();
    right->setSpacing(1);
    Label3 = Heading(this, "Label3", QStringLiteral("Tavo help system"));
    left->addWidget(Label3);
    left->addWidget(MakeLink(1, "Label6", QStringLiteral("Help system (Polish)")));
    Label4 = Heading(this, "Label4", QStringLiteral("Technical documentation in PDF format"));
    left->addWidget(Label4);
    left->addWidget(MakeLink(2, "Label7", QStringLiteral("Program installation and configuration (Polish)")));
    left->addWidget(MakeLink(3, "Label8", QStringLiteral("Signal requirements (Polish)")));
    left->addWidget(MakeLink(4, "Label9", QStringLiteral("First steps (Polish)")));
    left->addWidget(MakeLink(5, "Label10", QStringLiteral("TAVO plugin system documentation")));
    Label15 = Heading(this, "Label15", QStringLiteral("External links"));
    left->addWidget(Label15);
    left->addWidget(MakeLink(9, "Label14", QStringLiteral("Tavo website")));
    // The stretch keeps the left column's entries packed at the top.
    left->addStretch(1);
    Label5 = Heading(this, "Label5", QStringLiteral("Multimedia presentations in FLASH format"));
    right->addWidget(Label5);
    right->addWidget(MakeLink(6, "Label11", QStringLiteral("Moment tensor review (Polish)")));
    right->addWidget(MakeLink(7, "Label12", QStringLiteral("Spectral analysis - export (Polish)")));
    right->addWidget(MakeLink(8, "Label13", QStringLiteral("Seismograms - navigation (Polish)")));
    Label16 = Heading(this, "Label16", QStringLiteral("Klipy video (YouTube)"));
    right->addWidget(Label16);
    right->addWidget(MakeLink(10, "Label17", QStringLiteral("Test wpływu stacji")));
    right->addWidget(MakeLink(11, "Label18", QStringLiteral("Mechanizm ogniska - ogólne informacje")));
    right->addWidget(MakeLink(12, "Label19", QStringLiteral("Półautomatyczne pikowanie wstąpień fali P")));
    right->addWidget(MakeLink(13, "Label20", QStringLiteral("Moduł analizy spektralnej - Wprowadzenie")));
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    body->addLayout(columns, 1);
    layout->addLayout(body, 1);

    DontShowAgain = new QCheckBox(QStringLiteral("Do not show this window again"), this);
    DontShowAgain->setObjectName(QStringLiteral("DontShowAgain"));
    // The box shows the stored choice; only the user's click writes it.
    try {
        DontShowAgain->setChecked(Tavo::Settings().ReadBool(AdvancedKey, ShowOverviewValue, false));
    } catch (...) {
    }
    ButtonContinue = AddBottomButton(*this, layout, "ButtonContinue", QStringLiteral("Continue"), DontShowAgain);

    // Connected to clicked rather than toggled: setChecked above does not emit clicked, so loading
    // the stored value writes nothing back.
    connect(DontShowAgain, &QCheckBox::clicked, this, [this] { DontShowAgainClick(); });
}

QLabel* TfmOverview::MakeLink(int ATag, const char* AName, const QString& AText) {
    auto* label = new QLabel(AText, this);
    label->setObjectName(QString::fromLatin1(AName));
    // The Tag property is what LinkLabel, eventFilter and Label6Click read back to find the
    // target.
    label->setProperty("Tag", ATag);
    label->setContentsMargins(12, 1, 0, 1);
    label->setEnabled(!LinkTarget(ATag).empty());
    // The dialog itself filters the label's events (see eventFilter).
    label->installEventFilter(this);
    FLinks << label;
    return label;
}

QLabel* TfmOverview::LinkLabel(int ATag) const {
    // Searches linearly and returns the first label with the tag, or nullptr when no label has it.
    for (QLabel* label : FLinks)
        if (label->property("Tag").toInt() == ATag) return label;
    return nullptr;
}

bool TfmOverview::eventFilter(QObject* AWatched, QEvent* AEvent) {
    auto* label = qobject_cast<QLabel*>(AWatched);
    // Disabled labels and any other watched objects pass through without hover styling or clicks.
    if (label && FLinks.contains(label) && label->isEnabled()) {
        switch (AEvent->type()) {
        case QEvent::Enter: Label6MouseEnter(label); break;
        case QEvent::Leave: Label6MouseLeave(label); break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(AEvent);
            // The release must fall inside the label, so a press that is dragged off before
            // release opens nothing.
            if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()))
                Label6Click(label);
            break;
        }
        default: break;
        }
    }
    // Every event is forwarded to the base filter, and none is consumed here, so the labels still
    // receive their events.
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfmOverview::Label6Click(QLabel* ALabel) {
    const std::string target = LinkTarget(ALabel->property("Tag").toInt());
    // Re-checks the target at click time, because eventFilter only checks whether the label is
    // enabled.
    if (!target.empty()) Tavo::OpenDocumentOrPage(target);
}

void TfmOverview::Label6MouseEnter(QLabel* ALabel) {
    QPalette colours = ALabel->palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    ALabel->setPalette(colours);
    QFont font = ALabel->font();
    font.setUnderline(true);
    ALabel->setFont(font);
    ALabel->setCursor(Qt::PointingHandCursor);
}

void TfmOverview::Label6MouseLeave(QLabel* ALabel) {
    QPalette colours = ALabel->palette();
    // Restores the text colour from the dialog's own palette, undoing the blue set on enter.
    colours.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    ALabel->setPalette(colours);
    QFont font = ALabel->font();
    font.setUnderline(false);
    ALabel->setFont(font);
    ALabel->unsetCursor();
}

void TfmOverview::DontShowAgainClick() {
    // The write runs inside RunGuarded, unlike the constructor's read, which swallows any
    // exception.
    RunGuarded([this] { Tavo::Settings().WriteBool(AdvancedKey, ShowOverviewValue, DontShowAgain->isChecked()); });
}

