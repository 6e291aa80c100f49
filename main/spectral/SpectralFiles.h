#pragma once
// How the spectral module writes its files: all at once through the core's atomic writer, so a
// failed export leaves any old file as it was, and never over a file the user marked read-only.
#include <string>

namespace Tavo {

// Replaces AFileName with ABytes; throws OrvEIOError when the folder is missing or not writable,
// the write fails, or the existing file is read-only (its owner may not write it).
void WriteSpectralFile(const std::string& AFileName, const std::string& ABytes);

} // namespace Tavo
