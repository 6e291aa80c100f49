// The processing tab: the inversion input list, its automatic filters, and the window's job numbers.
#include "main/seismogram/window/TfmMBI.h"

#include <QTreeWidget>
#include <QVBoxLayout>

void TfmMBI::BuildProcessingTab() {
    auto* layout = new QVBoxLayout(TabINP);
    INPList = new QTreeWidget(TabINP);
    INPList->setObjectName("INPList");
    layout->addWidget(INPList);
}

void TfmMBI::UpdateProcessingTab() {}
void TfmMBI::UpdateRuptureTime() {}
void TfmMBI::ApplyAutoFilters() {}
void TfmMBI::SaveProcessingList(const std::string& /*AFileName*/, const std::string& /*ASeparator*/) {}
void TfmMBI::IncProcessCounter() { ++ProcessCounter; }

QString TfmMBI::GetProcessID() const {
    return QString("%1:%2").arg(WindowNumber, 4, 10, QChar('0')).arg(ProcessCounter, 4, 10, QChar('0'));
}

Tavo::NetFileInfo* TfmMBI::GetNetwork() { return &Document.GetNetwork(); }
