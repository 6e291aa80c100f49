/*
 * Loads the record through DBSFile and turns its truncated whole-number X, Y, Z into texts. AError
 * is cleared on success so that no earlier message remains.
 */
#include "main/core/dbs/DBSLocation.h"

#include "main/core/dbs/DBSFile.h"
#include "main/core/platform/Numbers.h"

namespace Tavo {

bool ReadDBSLocation(const std::string& AFileName, DBSLocationTexts& ALocation, std::string& AError) {
    DBSFile file;
    if (!file.Load(AFileName)) {
        AError = file.LastError();
        return false;
    }
    ALocation.X = FormatFloat("0.###", file.X);
    ALocation.Y = FormatFloat("0.###", file.Y);
    ALocation.Z = FormatFloat("0.###", file.Z);
    AError.clear();
    return true;
}

} // namespace Tavo
