#pragma once
// The update window: checks the update server for files newer than the installed ones, lists them
// by kind for the user to tick, downloads the ticked ones with their MD5 companions and keeps only
// the verified ones in the updates folder, where InstallUpdates puts them into place once the
// window has closed.
//
// Pages (PControl, tabs hidden): Tab1 welcome, Tab2 the offered files (PluginList), Tab3 the
// downloads (UpdateList), TabEnd nothing new, TabError no connection or a refused listing. The log
// memo Memo1 and the status bar Status lie below the pages.
//
// The window owns its update client (UpdateClient.h), made afresh for each check from the current
// settings. Its FTP work runs on the main thread inside the button handlers and lets the window's
// events run while it waits; every transfer has a deadline, Cancel ends a check and closing the
// window stops the transfer. The background check at
// start-up (UpdateCheck.h) has a client of its own and never touches this window. Main thread only.
#include "main/shell/update/UpdateClient.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// What a check needs of the program's settings, read on the main thread.
struct UpdateSettings {
    Tavo::UpdateServer Server;
    std::vector<Tavo::PluginFiles> Installed; // from the plug-in hosts' settings records
    std::string Language;
    std::string DownloadFolder;               // the updates folder
    Tavo::TransferLimits Limits;              // how long each transfer may take
};
// The settings as they stand now.
UpdateSettings CurrentUpdateSettings();

class TpUpdate : public QDialog, private Tavo::UpdateLog {
    Q_OBJECT
public:
    // The data marker of an offered file's row (group rows have none).
    static constexpr int FileRowMarker = 1111;
    // PluginList columns.
    enum PluginColumn { pcCategory, pcName, pcVersion, pcSize, pcRemotePath };
    // UpdateList columns.
    enum UpdateColumn { ucName, ucVersion, ucFileMD5, ucMD5, ucStatus };

    explicit TpUpdate(QWidget* AOwner = nullptr);
    ~TpUpdate() override;

    // A fresh client for the next check from the current settings; false when the host setting is
    // unusable (the check then ends on TabError).
    bool ConfigureConnection();
    // The three group rows of PluginList ("Processing plugins", "Signal plugins", "Other files").
    void AddGroupRows();
    // The group row of a kind (1 processing, 2 reader, 3 other).
    QTreeWidgetItem* GroupRow(int AKind) const;
    // Downloads every ticked file row of PluginList, in list order, into rows of UpdateList.
    void DownloadSelected();

    // Handlers.
    void FormShow();
    void Button1Click();  // check for updates
    void Button3Click();  // download the ticked files
    void CancelButtonClick(); // ends the running check
    void Button4Click();  // finish (also Button6)
    void ExitForm();      // Button2, Button5
    void HelpButtonClick();
    void PluginListSelectItem();

    // The lines of the descriptions file of the last check.
    const std::vector<std::string>& Descriptions() const { return FDescriptions; }
    // True while a check or the downloads run.
    bool Busy() const { return FBusy; }
    // The time limits of the next check's transfers (tests make them short).
    Tavo::TransferLimits Limits;

    QTabWidget* PControl;
    QWidget* Tab1;
    QWidget* Tab2;
    QWidget* Tab3;
    QWidget* TabEnd;
    QWidget* TabError;
    QLabel* Label3;
    QLabel* Label5;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* HelpButton;
    QLabel* Label2;
    QTreeWidget* PluginList;
    QLabel* Label1;
    QLabel* Description;
    QPushButton* Button3;
    QPushButton* CancelButton;
    QLabel* Label4;
    QTreeWidget* UpdateList;
    QPushButton* Button4;
    QLabel* Label9;
    QPushButton* Button5;
    QLabel* Label11;
    QPushButton* Button6;
    QPlainTextEdit* Memo1;
    QStatusBar* Status;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

private:
    // The memo (UpdateLog).
    void Log(const std::string& AText, bool AReplaceLast) override;
    void RemoveLastLogLine() override;
    void AddFileRow(const Tavo::OfferedFile& AFile);
    // Ends the session and stops a running transfer.
    void Disconnect();

    std::unique_ptr<Tavo::UpdateClient> FClient;
    UpdateSettings FSettings;
    std::vector<std::string> FDescriptions;
    bool FBusy = false;
};

// The program's one update window (null before it is made and after it is gone).
extern TpUpdate* pUpdate;
