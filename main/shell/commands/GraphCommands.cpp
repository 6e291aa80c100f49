// Graph commands: Tags 7001-7005, on the active plot window.
#include "main/shell/TfmMain.h"

#include <QAction>

void TfmMain::ExecuteGraphCommand(int ATag, QAction* /*AAction*/) {
    switch (ATag) {
    case 7001: // mGraphProperties: TfmGraph::mGraphPropertiesExecute(action)
    case 7002: // mGeneralProperties: likewise
    case 7003: // mLeftAxisProperties: likewise
    case 7004: // mBottomAxisProperties: likewise
    case 7005: // mGenerateTable: TfmGraph::mGenerateTableExecute(action)
    default:
        break;
    }
}
