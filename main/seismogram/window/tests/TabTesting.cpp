/*
 * Builds a seismogram window over test channels in a scratch folder, with the network made from
 * the recording's stations and the station list filled. Channel flags are written before the
 * window is marked unmodified. The destructor clears Modified again before the window goes.
 */
#include "main/seismogram/window/tests/TabTesting.h"

#include "main/core/ui/ListFillers.h"

namespace Tavo::TabTesting {

TabWindow::TabWindow(const std::vector<DocumentTesting::TestChannel>& AChannels, const std::string& AQciText,
                     const std::vector<bool>& AChecked, const std::vector<int>& APolarity)
    : FFolder(FDir.Path().string()) {
    auto definition = std::make_unique<IniFile>();
    definition->SetText(AQciText);
    definition->SetFileName(FDir.File("event.qci"));
    FWindow = std::make_unique<TfmMBI>(nullptr, 3, std::move(definition),
                                       AdoptSignal(new DocumentTesting::TestSignal(FDir.File("event.tst"), AChannels)));
    SignalFile& document = FWindow->Document;
    document.SetMarkerDefinitions(&FMarkers.Get());
    document.CreateNetworkFromSignal(false, false);
    // Channels past a vector's end get the defaults: with three channels and AChecked {false},
    // Checked is false, true, true.
    for (std::size_t i = 0; i < AChannels.size(); ++i) {
        document.WriteChannelBool(static_cast<unsigned>(i), "Checked", i < AChecked.size() ? AChecked[i] : true);
        document.WriteChannelInt(static_cast<unsigned>(i), "Polarity", i < APolarity.size() ? APolarity[i] : 1);
    }
    FWindow->NetworkLoaded = true;
    FillStationList(document.GetNetwork(), FWindow->NetList);
    // This comes after every write above, so the window starts unmodified.
    FWindow->SetModified(false);
}

TabWindow::~TabWindow() {
    // Nothing asks to save on the way out.
    FWindow->Modified = false;
}

} // namespace Tavo::TabTesting
