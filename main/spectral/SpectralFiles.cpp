#include "main/spectral/SpectralFiles.h"

#include "main/core/OrvException.h"
#include "main/core/platform/AtomicFile.h"

#include <sys/stat.h>

namespace Tavo {

void WriteSpectralFile(const std::string& AFileName, const std::string& ABytes) {
    // The rename of the atomic writer would replace a read-only file without asking.
    struct stat st {};
    if (::stat(AFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        throw Orvanda::OrvEIOError(("File " + AFileName + " is read-only.").c_str());
    WriteFileAtomically(AFileName, ABytes);
}

} // namespace Tavo
