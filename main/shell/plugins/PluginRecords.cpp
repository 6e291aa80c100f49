/*
 * Stores and fetches the version of each loaded module in the settings store. The write goes in
 * one batch that is committed only after every record is written. The read enumerates the value
 * names of PluginsKey and takes each module's versions from its subkey. Store exceptions never
 * leave either function.
 */
#include "main/shell/plugins/PluginRecords.h"

#include "main/core/OrvException.h"
#include "main/core/platform/SettingsStore.h"
#include "main/shell/StartUpTexts.h"

namespace Tavo {

void WritePluginRecords(const std::vector<PluginRecord>& ARecords) {
    try {
        SettingsStore& store = Settings();
        SettingsBatch batch(store);
        for (const PluginRecord& record : ARecords) {
            store.WriteString(PluginsKey, record.FileName, record.FileName);
            // For a module "a.so" this key is PluginsKey followed by "\a.so".
            const std::string key = std::string(PluginsKey) + "\\" + record.FileName;
            store.WriteInteger(key, "MajorVersion", record.MajorVersion);
            store.WriteInteger(key, "MinorVersion", record.MinorVersion);
            store.WriteInteger(key, "Release", record.Release);
        }
        // Commit is reached only when every write succeeded; an exception skips it and is
        // swallowed below.
        batch.Commit();
    } catch (const Orvanda::OrvException&) {
    }
}

std::vector<PluginRecord> ReadPluginRecords() {
    std::vector<PluginRecord> records;
    try {
        const SettingsStore& store = Settings();
        for (const std::string& name : store.ValueNames(PluginsKey)) {
            const std::string key = std::string(PluginsKey) + "\\" + name;
            records.push_back({name, store.ReadInteger(key, "MajorVersion", 255), store.ReadInteger(key, "MinorVersion", 255),
                               store.ReadInteger(key, "Release", 255)});
        }
    } catch (const Orvanda::OrvException&) {
        // A failure partway through drops the records read so far, so the caller never gets a
        // partial list.
        records.clear();
    }
    return records;
}

} // namespace Tavo
