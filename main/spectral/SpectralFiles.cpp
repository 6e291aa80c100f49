/*
 * Writes a spectral export's bytes to a file through WriteFileAtomically.
 */
#include "main/spectral/SpectralFiles.h"

#include "main/core/platform/AtomicFile.h"

namespace Tavo {

void WriteSpectralFile(const std::string& AFileName, const std::string& ABytes) { WriteFileAtomically(AFileName, ABytes); }

} // namespace Tavo
