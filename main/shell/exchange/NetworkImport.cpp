/*
 * Checks that the .NET file is a regular file without throwing; a failed check returns false and
 * leaves AError unset. Tavo::ConvertNetFile then does the conversion.
 */
#include "main/shell/exchange/NetworkImport.h"

#include "main/core/network/NetFileInfo.h"
#include "main/core/preferences/Preferences.h"

#include <filesystem>
#include <system_error>

bool ImportNetworkFile(const std::string& ANetFile, const std::string& ANcfFile, std::string* AError) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(ANetFile, error)) return false;
    return Tavo::ConvertNetFile(ANetFile, ANcfFile, Tavo::CurrentPreferences().Text("DefaultOperator"), AError);
}
