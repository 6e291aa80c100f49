/*
 * Installs a sink that hands each selection to the frame through a QPointer, so a selection
 * arriving after the frame is gone is dropped and freed.
 */
#include "main/spectral/ui/SelectionReceiver.h"

#include "main/spectral/SelectionSink.h"
#include "main/spectral/ui/TFrameFFT.h"

#include <QPointer>

namespace Tavo {

void ConnectSelectionReceiver(TFrameFFT* AFrame) {
    if (!AFrame) {
        SetSelectionSink({});
        return;
    }
    QPointer<TFrameFFT> frame(AFrame);
    SetSelectionSink([frame](std::unique_ptr<Selection> ASelection) {
        if (frame) frame->AddSelection(std::move(ASelection));
    });
}

} // namespace Tavo
