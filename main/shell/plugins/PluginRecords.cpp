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
            const std::string key = std::string(PluginsKey) + "\\" + record.FileName;
            store.WriteInteger(key, "MajorVersion", record.MajorVersion);
            store.WriteInteger(key, "MinorVersion", record.MinorVersion);
            store.WriteInteger(key, "Release", record.Release);
        }
        batch.Commit();
    } catch (const Orvanda::OrvException&) {
    }
}

} // namespace Tavo
