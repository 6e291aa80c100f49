#pragma once
// The busy box and the progress box: two small forms made once and only shown and hidden.
// While up they are application-modal, so the program stays painted and the Cancel button answers,
// but no other command can start.
#include "main/core/ui/BusyAnimation.h"
#include "main/core/ui/ElidingLabel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The frame both boxes share: a black animation strip on the left, running while the box is up,
// and the box's own controls on the right. The user cannot close it; the program hides it.
class AnimatedBox : public QDialog {
    Q_OBJECT
public:
    explicit AnimatedBox(QWidget* AOwner);

protected:
    QHBoxLayout* BoxLayout() const { return FLayout; }
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

    BusyAnimation* FAnimation;

private:
    QHBoxLayout* FLayout;
};

// Busy box: animation and one word-wrapped text, no button.
class TfmProcessing : public AnimatedBox {
    Q_OBJECT
public:
    explicit TfmProcessing(QWidget* AOwner = nullptr);

    QLabel* Label1;
    BusyAnimation* const Animate;
};

// Progress box: animation, title, info line, bar and Cancel button.
class TfmProgress : public AnimatedBox {
    Q_OBJECT
public:
    explicit TfmProgress(QWidget* AOwner = nullptr);

    ElidingLabel* Title;
    QLabel* Info;
    QProgressBar* Progress;
    QPushButton* CancelButton;
    BusyAnimation* const Animation;

    bool Cancelled = false;
    int Maximum = 0;
    int Minimum = 0;

    void CancelButtonClick();

protected:
    // The Escape key is the Cancel button's binding; it never just hides the box.
    void reject() override;
};

// Puts a box in the middle of its owner window (of the screen when it has none).
void CentreOnOwner(QWidget* ABox);
