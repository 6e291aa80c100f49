#pragma once
// The about box: the product information (version with its release's code name, the build's
// processor code name) and the credits: the libraries this build links, with their licences.
// Created per use with the main window as owner, shown modally. Main thread only.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TformAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 700;
    static constexpr int ClientHeight = 520;

    explicit TformAbout(QWidget* AOwner = nullptr);

    // The credits text of Memo1, one entry per line.
    static QStringList CreditsLines();

    QLabel* ProductName;
    QLabel* Copyright;
    QLabel* WebSite;
    QLabel* InformationLabel;
    QPlainTextEdit* Information;
    QLabel* ReleaseNotesLabel;
    QPlainTextEdit* Memo1;
    QPushButton* ButtonClose;
};
