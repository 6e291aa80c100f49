#pragma once
// The program's MDI main window.
#include <QMainWindow>
#include <QString>

class QMdiArea;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* AParent = nullptr);

    QMdiArea* MdiArea() const { return FMdiArea; }
    // The file named on the command line, opened at the first show without a dialog.
    void SetCommandLineFile(const QString& AFile) { FCommandLineFile = AFile; }
    const QString& CommandLineFile() const { return FCommandLineFile; }

    static QString MainCaption();

private:
    QMdiArea* FMdiArea = nullptr;
    QString FCommandLineFile;
};

extern TfmMain* fmMain;
