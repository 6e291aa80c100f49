#pragma once
// Seismogram windows for the tests of the network and processing tabs: a window over an in-memory
// recording with its network taken from the stations, the station list filled, and the scratch
// marker definitions of the document's tests (the pick pair Po/Pe).
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/window/TfmMBI.h"

#include <memory>
#include <string>
#include <vector>

namespace Tavo::TabTesting {

class TabWindow {
public:
    // The window over the channels; AQciText starts its definition. Channel i gets Checked and
    // Polarity as given (all checked and normal when the vectors are empty).
    TabWindow(const std::vector<DocumentTesting::TestChannel>& AChannels, const std::string& AQciText,
              const std::vector<bool>& AChecked = {}, const std::vector<int>& APolarity = {});
    ~TabWindow();
    TfmMBI& operator*() { return *FWindow; }
    TfmMBI* operator->() { return FWindow.get(); }
    const std::string& Folder() const { return FFolder; }

private:
    Testing::ScratchDir FDir;
    std::string FFolder;
    DocumentTesting::ScratchMarkers FMarkers;
    std::unique_ptr<TfmMBI> FWindow;
};

using DocumentTesting::BoxPulse;

} // namespace Tavo::TabTesting
