#pragma once
// The pictures of the spectral frame's actions (16 x 16), in the order of their indexes. The lock
// picture also marks locked rows of the selection list.
#include "main/core/ui/MenuPainters.h"

namespace Tavo {

enum FrameImageIndex : int {
    fiDelete = 0,
    fiRefresh = 1,
    fiLock = 2,
    fiUnlock = 3,
    fiChannel = 4,
    fiExportXml = 5,
    fiExportTxt = 6,
    fiLoadSettings = 7,
    fiSaveSettings = 8,
    fiImportSettings = 9,
    fiExportSettings = 10,
    fiColour = 11,
    fiSpectrum = 12,
    FrameImageCount = 13
};

MenuImageList MakeFrameImages();

} // namespace Tavo
