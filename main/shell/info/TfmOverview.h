#pragma once
// The welcome window: greets the user at start-up (unless switched off) and from the Help menu, and
// links to the installed manuals, the project's web page and video clips. A check box switches it
// off for later starts: its click writes the value "ShowOverviewWindow" of section "Advanced" of
// the settings at once (true = do not show).
//
// Links are labels whose property "Tag" selects the target. Hovering an enabled link turns it
// blue and underlined with the hand pointer; a click opens its target through the desktop's opener
// (OpenDocumentOrPage), which warns when nothing could open it. Links without a target are
// disabled: documents that are not installed, the multimedia presentations (programs of another
// system, never started from here) and web addresses the build left empty.
//
// Created per use with the main window as owner, shown modally. Main thread only.
#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

class TfmOverview : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 700;
    static constexpr int ClientHeight = 520;
    // Links carry the Tags 1 to 13.
    static constexpr int FirstLinkTag = 1;
    static constexpr int LastLinkTag = 13;

    explicit TfmOverview(QWidget* AOwner = nullptr);

    // What a link opens: the path of an installed local document or a web address; empty when the
    // link has no target (then it is disabled).
    static std::string LinkTarget(int ATag);

    // The link label with a Tag (null for none).
    QLabel* LinkLabel(int ATag) const;

    // Handlers shared by every link label.
    void Label6Click(QLabel* ALabel);
    void Label6MouseEnter(QLabel* ALabel);
    void Label6MouseLeave(QLabel* ALabel);
    void DontShowAgainClick();

    QLabel* Label21;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label15;
    QLabel* Label16;
    QCheckBox* DontShowAgain;
    QPushButton* ButtonContinue;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QLabel* MakeLink(int ATag, const char* AName, const QString& AText);
    QList<QLabel*> FLinks;
};
