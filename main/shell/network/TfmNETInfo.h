#pragma once
// The network configuration window: a permanent MDI child (kind 2) that lists the network
// configuration files (.ncf) of the network folder, shows the channels and header texts of the
// chosen file, lets the user add, change and remove channels and save the file, and runs the
// network commands of the main window (copy a file under a new name, re-read the folder, remove
// a file).
//
// The list of files is what the rest of the program offers as networks: NetFilePaths (full paths,
// in list order, whether or not they load) and NetFileCount; NetFileLoaded tells which of them
// load. The open command needs at least one listed file.
//
// Unsaved channel or header edits are never dropped without the question "Save file: <path>?":
// choosing another file, reloading, copying and removing all ask first. An update of a channel
// converts every field before it writes any, so a field that is no number changes nothing.
//
// Main thread only.
#include "main/core/network/NetFileInfo.h"
#include "main/core/ui/MdiChild.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The dialog of the copy command: the files of the network window, the source chosen from them
// and the name of the copy typed by the user (a plain file name in the network folder).
class TfmCopyNetFile : public QDialog {
    Q_OBJECT
public:
    explicit TfmCopyNetFile(QWidget* AOwner = nullptr);

    // Puts copies of the rows of a file list into the dialog's list.
    void CopyRowsFrom(const QTreeWidget* AList);

    QTreeWidget* ListaPlikow;
    QLineEdit* Source;
    QLineEdit* Filename;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help

    static constexpr const char* InvalidNamesWarning = "You have not chosen valid a source or target filename.";

    // Whether the dialog may close with OK: a source is chosen and the target is a plain file name.
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent* AEvent) override;

public slots:
    void done(int AResult) override;

private:
    void FormShow();
    void NetTreeClick();
    void Button3Click();
};

class TfmNETInfo : public QWidget, public MdiChild {
    Q_OBJECT
public:
    explicit TfmNETInfo(QWidget* AOwner = nullptr);
    ~TfmNETInfo() override;

    WindowKind Kind() const override { return wkNetwork; }
    bool IsModified() const override { return Modified; }

    // --- Files of the network folder ------------------------------------------------------------
    // The network configuration last read; after a file choice, the chosen file with the edits.
    Tavo::NetFileInfo NetFile;
    // Number of listed files (whether or not they load).
    int NetFileCount = 0;
    // Full paths of the listed files, in list order.
    QStringList NetFilePaths;
    // For each listed file: whether it loads.
    QList<bool> NetFileLoaded;
    // The shown file has unsaved changes.
    bool Modified = false;

    // Re-reads the network folder and lists its .ncf files (each is read once to tell whether it
    // loads). A folder setting left empty lists nothing and creates no folder.
    void RefreshNetFileList();
    // Asks "Save file: <path>?" when the shown file has unsaved changes, and saves it on Yes.
    void SaveModifiedNetFile();
    // Enables mRemoveNCF and mCopy (a file chosen) and mReloadNCF while this is the active window;
    // disables all three otherwise.
    void UpdateNetworkActions();

    // --- Commands of the main window (Tags 4001-4003) --------------------------------------------
    void mCopyNetFileExecute();
    void mReloadNETDataExecute();
    void mRemoveNCFFileExecute();

    // Copies a network file (bytes, written atomically over a target of that name); false, with a
    // warning for the same path, when it cannot (the reason of a failed copy in AError when given).
    static bool CopyNetFile(const QString& ASource, const QString& ATarget, std::string* AError = nullptr);

    // The window's icon of a file that loads.
    static QIcon LoadedFileIcon();

    // --- Controls ---------------------------------------------------------------------------------
    QTreeWidget* ListaPlikow;
    QSplitter* Spliter;
    QStackedWidget* RightPanel;
    QLabel* RightPanelCaption;
    QTabWidget* PageControl;
    QWidget* TabNetData;
    QWidget* TabAdditionalData;
    QTreeWidget* Lista;
    QLineEdit* Name;
    QLineEdit* Ident;
    QComboBox* Component;
    QLineEdit* X;
    QLineEdit* Y;
    QLineEdit* Z;
    QLineEdit* Magnification;
    QLineEdit* SamplingFrequency;
    QCheckBox* ChannelActive;
    QPushButton* AddButton;
    QPushButton* UpdateButton;
    QPushButton* RemoveButton;
    QLineEdit* Author;
    QLineEdit* CreationDate;
    QLineEdit* Description;
    QStatusBar* StatusLine;
    QLabel* StatusText; // the status line's one panel: the full path of the shown file

    // Column of the channel idents in Lista.
    static constexpr int IdentColumn = 1;

    static constexpr const char* NoFilesWarning = "No network configuration files.";
    static constexpr const char* DuplicateIdentWarning =
        "It is not allowed to set two identical channel identification numbers. Choose another one.";

    // The file choice of the left list (also run after each refresh).
    void ListaPlikowClick();
    void AddButtonClick();
    void UpdateButtonClick();
    void RemoveButtonClick();

protected:
    bool event(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    bool LoadNetFile(const QString& APath, bool AShow);
    void ListaSelectItem();
    void SetChannelEditsEnabled(bool AEnabled);
    void ShowPageControl(bool AShow);
    void SortLista();
    QTreeWidgetItem* SelectedChannelRow() const;
    QTreeWidgetItem* SelectedFileRow() const;
    QString ShownPath() const;
    QString NetworkFolderPath(const QString& AName) const;
    bool IsActiveWindow() const;
    void HeaderEdited();

    QList<QLabel*> FChannelLabels;
    bool FFilling = false;
};
