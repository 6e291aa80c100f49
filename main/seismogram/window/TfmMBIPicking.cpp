// Keys, mouse and wheel of the panes, picking, and the window's marker menus and dialogs.
#include "main/seismogram/window/TfmMBI.h"

using namespace Orvanda;

void TfmMBI::InstallInputHandlers() {}
bool TfmMBI::PreviewEvent(QObject* /*AWatched*/, QEvent* /*AEvent*/) { return false; }
void TfmMBI::KeybDown(int& /*AKey*/, Qt::KeyboardModifiers /*AShift*/) {}
void TfmMBI::GraphMouseUp(TOrvGraph* /*ASender*/, const TOrvMouseEvent& /*AEvent*/) {}
void TfmMBI::GraphMouseMove(TOrvGraph* /*ASender*/, const TOrvMouseEvent& /*AEvent*/) {}
void TfmMBI::FormMouseWheel(Qt::KeyboardModifiers /*AShift*/, int /*AWheelDelta*/, const QPoint& /*AMousePos*/,
                            bool& /*AHandled*/) {}
void TfmMBI::PlaceMarkerAtCursor(char /*AKey*/, bool /*ABegin*/) {}
void TfmMBI::AutoPick(char /*AKey*/) {}
void TfmMBI::PropagateMarker(int /*AChannel*/, const std::string& /*AName*/, double /*ATime*/) {}
bool TfmMBI::SelectMarkerPair(const std::string& /*AStartName*/, const std::string& /*AEndName*/) { return false; }
void TfmMBI::ShowMarkerEditor() {}
void TfmMBI::MarkerPopupMenuPopup() {}
void TfmMBI::BuildChannelMenu() {}
void TfmMBI::ChannelMenuClick(QAction* /*ASender*/) {}
