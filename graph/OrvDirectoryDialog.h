#pragma once
// Folder-browse component: shows a folder dialog and keeps the chosen folder. Execute answers 1
// when the user chose a folder (Directory then holds it) and 2 when the dialog was cancelled.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;
class QFileDialog;

namespace Orvanda {

enum TOrvDirStyle : std::uint8_t {
    odsBrowseOnlyComputers, odsBrowseOnlyPrinters, odsLocalhostOnly, odsAncestorsOnly, odsDirsOnly
};

// A set of TOrvDirStyle members, one bit each.
using TOrvDirStyles = std::uint8_t;
constexpr TOrvDirStyles DirStyle(TOrvDirStyle AStyle) { return TOrvDirStyles(1u << AStyle); }

class TOrvDirectoryDialog : public QObject {
    Q_OBJECT
public:
    explicit TOrvDirectoryDialog(QObject* AOwner = nullptr);

    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    const std::string& Directory() const { return FDirectory; }
    void SetDirectory(const std::string& AValue) { FDirectory = AValue; }
    std::string Title = "Wybierz folder";
    TOrvDirStyles Style = DirStyle(odsDirsOnly);

    // The browse flags of the style set (the numbering of the shell's folder browser).
    unsigned BrowseFlags() const;

    // Shows the dialog modally over the owner's window (when the owner is a widget).
    virtual int Execute();

    // Called with the dialog just before it is shown; lets tests and callers drive it.
    std::function<void(QFileDialog*)> OnShow;

private:
    std::string FDirectory = ".";
};

} // namespace Orvanda
