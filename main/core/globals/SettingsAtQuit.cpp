/*
 * Repeats the final save of the marker definitions and the settings until it succeeds or the user
 * declines; after a refusal the store is told to stop writing.
 */
#include "main/core/globals/SettingsAtQuit.h"

#include "main/core/OrvException.h"
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/SettingsStore.h"

namespace Tavo {

void SaveSettingsBeforeQuit(SettingsStore& AStore) {
    for (;;) {
        try {
            // A fresh SettingsBatch is made on each pass, and the batch of a failed pass is
            // destroyed as the exception leaves the try block.
            SettingsBatch batch(AStore);
            if (GlobalMarkers) GlobalMarkers->WriteBack();
            batch.Save();
            return;
        } catch (const Orvanda::OrvException& e) {
            const std::string question = std::string(e.Message()) +
                                         "\n\nTry again? With No the program ends without saving them, and " +
                                         AStore.FileName() + " keeps the settings it held before.";
            // Yes starts the loop again with a new batch; the loop ends only on success or a No.
            if (AskYesNo(question)) continue;
            AStore.StopWriting();
            return;
        }
    }
}

} // namespace Tavo
