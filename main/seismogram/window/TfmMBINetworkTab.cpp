// The network tab: station list, station map and network templates.
#include "main/seismogram/window/TfmMBI.h"

#include <QTreeWidget>
#include <QVBoxLayout>

void TfmMBI::BuildNetworkTab() {
    auto* layout = new QVBoxLayout(TabSiec);
    NetList = new QTreeWidget(TabSiec);
    NetList->setObjectName("NetList");
    layout->addWidget(NetList);
}

void TfmMBI::DrawNetworkMap() {}
void TfmMBI::InvertPolarities() {}
void TfmMBI::ToggleChannels(const std::string& /*AText*/) {}
void TfmMBI::SaveTemplate(const std::string& /*APath*/) {}
void TfmMBI::ApplyTemplate(const std::string& /*APath*/) {}
void TfmMBI::RefreshTemplateList() {}
void TfmMBI::TabSiecResize() {}
