#include "main/shell/TfmMain.h"

#include "main/core/BuildInfo.h"

#include <QMdiArea>

TfmMain* fmMain = nullptr;

QString TfmMain::MainCaption() {
    using namespace Tavo::BuildInfo;
    return QStringLiteral("%1 (%2) %3")
        .arg(QString::fromUtf8(Generator), QString::fromUtf8(CodeName), QString::fromUtf8(BuildMonth));
}

TfmMain::TfmMain(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(MainCaption());
    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(FMdiArea);
    resize(1024, 768);
}
