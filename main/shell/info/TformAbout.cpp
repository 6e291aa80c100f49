#include "main/shell/info/TformAbout.h"

#include "main/core/BuildInfo.h"
#include "main/shell/WebAddresses.h"
#include "main/shell/info/InfoPictures.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtGlobal>

#include <cairo.h>
#include <pugixml.hpp>
#if __has_include(<sqlite3.h>)
#include <sqlite3.h>
#endif
#if __has_include(<curl/curlver.h>)
#include <curl/curlver.h>
#endif

namespace {

// The processor family the build is named for in the product information.
constexpr const char* ProcessorCodeName = "x86";

// E.g. 1140 is at least 1000, so it reads as 1140 / 1000 = 1 and 140 / 10 = 14, giving "1.14".
QString PugixmlVersion() {
    // PUGIXML_VERSION is major x 1000 + minor x 10 (1.9 and later) or major x 100 + minor.
    const int version = PUGIXML_VERSION;
    if (version >= 1000) return QStringLiteral("%1.%2").arg(version / 1000).arg((version % 1000) / 10);
    return QStringLiteral("%1.%2").arg(version / 100).arg(version % 100);
}

// Makes read-only text boxes in one shared font; the caller sets their contents, colours and
// height.
QPlainTextEdit* Memo(QWidget* AParent, const char* AName) {
    auto* memo = new QPlainTextEdit(AParent);
    memo->setObjectName(QString::fromLatin1(AName));
    memo->setReadOnly(true);
    memo->setFont(InfoFont(13));
    return memo;
}

QLabel* Caption(QWidget* AParent, const QString& AText) {
    auto* label = new QLabel(AText, AParent);
    label->setFont(InfoFont(13, true));
    return label;
}

} // namespace

// Qt and cairo report the versions loaded at run time, through qVersion() and
// cairo_version_string(). The SQLite and libcurl lines appear only when their headers were found
// at build time, and they give the header's version. The web address line is added only when the
// address string is not empty.
QStringList TformAbout::CreditsLines() {
    QStringList lines;
    lines << QStringLiteral("TAVO") << QStringLiteral("Seismic moment tensor and source parameters assessment")
          << QString() << QStringLiteral("Copyright © the TAVO developers.");
    if (*TavoWebSiteAddress) lines << QString::fromUtf8(TavoWebSiteAddress);
    lines << QString() << QStringLiteral("COMPONENT INFORMATION") << QString()
          << QStringLiteral("The moment tensor inversion (L1 and L2 norms), the 1-D velocity model and ray tracing, "
                            "the signal processing and the XML document layer are the program's own code.")
          << QString() << QStringLiteral("This build links the following libraries:")
          << QStringLiteral("- Qt %1: application framework and windows. GNU Lesser General Public License, "
                            "version 3.")
                 .arg(QString::fromLatin1(qVersion()))
          << QStringLiteral("- cairo %1: drawing of the beach balls and the picture exports. GNU Lesser General "
                            "Public License, version 2.1, or Mozilla Public License, version 1.1.")
                 .arg(QString::fromLatin1(cairo_version_string()));
#ifdef SQLITE_VERSION
    lines << QStringLiteral("- SQLite %1: the solution database. Public domain.").arg(QStringLiteral(SQLITE_VERSION));
#endif
    lines << QStringLiteral("- pugixml %1: XML parser. MIT License.").arg(PugixmlVersion());
#ifdef LIBCURL_VERSION
    lines << QStringLiteral("- libcurl %1: file transfers of the update check. curl License (MIT/X derivative).")
                 .arg(QStringLiteral(LIBCURL_VERSION));
#endif
    lines << QString() << QStringLiteral("PLUGINS") << QString()
          << QStringLiteral("The reader plug-ins of the ASCII, EMAG, MBI/MIN32 and ARAMIS formats and of the "
                            "program's own signal files, and the ARAMIS conversion plug-in, are part of this "
                            "program and share its licence.")
          << QString() << QStringLiteral("ACKNOWLEDGEMENTS") << QString()
          << QStringLiteral("Thanks to everyone who tested the program and reported its faults.")
          << QStringLiteral("Thanks to the authors and maintainers of the libraries listed above.");
    return lines;
}

TformAbout::TformAbout(QWidget* AOwner) : QDialog(AOwner) {
    TInfoBanner* banner = nullptr;
    QVBoxLayout* layout =
        SetUpInfoWindow(*this, "formAbout", QStringLiteral("About Tavo"), ClientWidth, ClientHeight, false, &banner);
    ProductName = banner->AddLabel("ProductName", QStringLiteral("TAVO"), InfoFont(40, true));
    Copyright = banner->AddLabel("Copyright", QStringLiteral("Copyright © the TAVO developers"), InfoFont(14));
    // With an empty address the label is still made, so WebSite is never null; it is only hidden.
    WebSite = banner->AddLabel("WebSite", QString::fromUtf8(TavoWebSiteAddress), InfoFont(14));
    WebSite->setVisible(*TavoWebSiteAddress);

    auto* middle = new QVBoxLayout();
    middle->setContentsMargins(16, 10, 16, 6);
    middle->setSpacing(4);
    InformationLabel = Caption(this, QStringLiteral("Product information:"));
    Information = Memo(this, "Information");
    // The version text and the release code name come from the build information; the second line
    // names the processor family, not the release.
    Information->appendPlainText(QStringLiteral("Version: %1 (%2)")
                                     .arg(QString::fromLatin1(Tavo::BuildInfo::VersionText),
                                          QString::fromLatin1(Tavo::BuildInfo::CodeName)));
    Information->appendPlainText(QStringLiteral("Codename: %1").arg(QString::fromLatin1(ProcessorCodeName)));
    // A fixed 56 pixels keep this box small; Memo1, added with stretch factor 1, takes the height
    // that remains.
    Information->setFixedHeight(56);
    ReleaseNotesLabel = Caption(this, QStringLiteral("Release notes:"));
    Memo1 = Memo(this, "Memo1");
    // Memo1 shows the credits white on black through its own palette, so the Information box keeps
    // the window's colours.
    QPalette colours = Memo1->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    Memo1->setPalette(colours);
    // Each list element becomes one line, and the empty elements become the blank lines between
    // the sections.
    Memo1->setPlainText(CreditsLines().join(QLatin1Char('\n')));
    middle->addWidget(InformationLabel);
    middle->addWidget(Information);
    middle->addSpacing(4);
    middle->addWidget(ReleaseNotesLabel);
    middle->addWidget(Memo1, 1);
    layout->addLayout(middle, 1);

    ButtonClose = AddBottomButton(*this, layout, "ButtonClose", QStringLiteral("Close"));
}
