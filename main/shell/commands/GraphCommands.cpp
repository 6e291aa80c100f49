// Graph commands: Tags 7001-7005, on the active plot window.
#include "main/results/charts/TfmGraph.h"
#include "main/shell/TfmMain.h"

#include <QAction>

void TfmMain::ExecuteGraphCommand(int ATag, QAction* AAction) {
    auto* graph = qobject_cast<TfmGraph*>(ActiveChild());
    if (!graph) return;
    switch (ATag) {
    case 7001: // mGraphProperties: the dialog's first page
    case 7002: // mGeneralProperties
    case 7003: // mLeftAxisProperties
    case 7004: // mBottomAxisProperties
        graph->GraphProperties(AAction);
        break;
    case 7005: // mGenerateTable
        graph->GenerateTable();
        break;
    default:
        break;
    }
}
