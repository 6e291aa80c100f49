#pragma once
// The records both plug-in hosts keep in the settings store for each module they loaded: the value
// <module> = <module> in "Plugins" and the module's version in "Plugins\<module>" (MajorVersion,
// MinorVersion, Release). The update client reads them to learn the installed versions; the main
// window erases them before the hosts reload.
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

struct PluginRecord {
    std::string FileName; // module file name, no folder
    std::int32_t MajorVersion = 0;
    std::int32_t MinorVersion = 0;
    std::int32_t Release = 0;
};

// Writes the records in one batch. A store that cannot be written keeps its old records: they only
// describe what is loaded.
void WritePluginRecords(const std::vector<PluginRecord>& ARecords);
// The records as they stand, in the store's order; a version part a record lacks reads 255. A
// store that cannot be read gives none.
std::vector<PluginRecord> ReadPluginRecords();

} // namespace Tavo
