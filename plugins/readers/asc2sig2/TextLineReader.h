#pragma once
// Reads a text file line by line without holding it: lines end at CR, LF or CR LF, and a final
// line end does not start another line.
#include "main/core/binary/BinaryFileReader.h"

#include <string>
#include <vector>

namespace Orvanda {

class TextLineReader {
public:
    // 0 on success, else the error number.
    int Open(const std::string& AFileName);
    // The next line without its end; false at the end of the file. Throws OrvEIOError when the
    // file cannot be read.
    bool Next(std::string& ALine);

private:
    bool Fill();

    Tavo::BinaryFileReader FFile;
    std::vector<char> FBuffer;
    std::size_t FAt = 0;
    std::size_t FEnd = 0;
    bool FSkipLineFeed = false;   // the previous line ended with CR: a following LF belongs to it
};

} // namespace Orvanda
