#include "main/spectral/ui/SelectionReceiver.h"

#include "main/spectral/ui/TFrameFFT.h"

#include <QPointer>

namespace Tavo {

std::unique_ptr<Selection> SelectionFromWindow(SelectedWindow&& AWindow) {
    auto s = std::make_unique<Selection>();
    s->FileName = std::move(AWindow.FileName);
    s->Channel = AWindow.Channel;
    s->Length = AWindow.Length;
    s->Serial = AWindow.Serial;
    s->SampleRate = AWindow.SampleRate > 0 ? std::uint32_t(AWindow.SampleRate) : 0u;
    s->SerialText = std::move(AWindow.SerialText);
    s->Name = std::move(AWindow.Name);
    s->StartMarker = AWindow.StartMarker;
    s->StartTime = AWindow.StartTime;
    s->EndMarker = AWindow.EndMarker;
    s->EndTime = AWindow.EndTime;
    s->Distance = AWindow.Distance;
    s->PathVelocity = AWindow.PathVelocity;
    s->Density = AWindow.Density;
    s->TimeAxis = std::move(AWindow.TimeAxis);
    s->RawVelocity = std::move(AWindow.RawVelocity);
    return s;
}

void ConnectSelectionReceiver(TFrameFFT* AFrame) {
    if (!AFrame) {
        SetSelectionReceiver({});
        return;
    }
    QPointer<TFrameFFT> frame(AFrame);
    SetSelectionReceiver([frame](SelectedWindow&& AWindow) {
        if (frame) frame->AddSelection(SelectionFromWindow(std::move(AWindow)));
    });
}

} // namespace Tavo
