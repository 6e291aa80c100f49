#pragma once
// The question which marker pair bounds a window the user dragged in a seismogram pane: a list of
// the block pairs ("Po / Pe"), OK (or a double click) and Cancel. Answer tells how it closed: 0
// by the window's close box, 1 by OK or a double click, 2 by Cancel.
#include "main/seismogram/markers/MarkerPairs.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QSlider;

namespace Tavo {
class MarkerBaseClass;
}

class TfmAskSurround : public QDialog {
    Q_OBJECT
public:
    explicit TfmAskSurround(QWidget* AOwner);

    int Answer = 0;

    QListWidget* MarkerList;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QSlider* OpacityMeter;

    // Replaces the list by the block pairs of the definitions.
    void FillPairs(const Tavo::MarkerBaseClass& AMarkers);

    void MarkerListDblClick();
    void ButtonCancelClick();
};

// Asks for a pair with the dialog over the definitions. True, with the pair's two names, only when
// the dialog closed by OK or a double click with an entry chosen (the last chosen one).
bool ChooseMarkerPair(QWidget* AOwner, const Tavo::MarkerBaseClass& AMarkers, Tavo::MarkerPairNames& APair);
