#pragma once
// The import of a network file of the older moment tensor program (".NET") into a network
// configuration file. No Qt.
#include <string>

// False when the ".NET" file does not exist or cannot be converted (the destination then stays as
// it was, and AError, when given, says why); the operator name is the preference "DefaultOperator".
bool ImportNetworkFile(const std::string& ANetFile, const std::string& ANcfFile, std::string* AError = nullptr);
