#pragma once
// Opening a document or a web page outside the program. Every link and command that opens one goes
// through here (the manual, at a topic, through OpenManualAt), so that one nothing can open is
// reported to the user instead of being lost on standard error. Main thread only (it may show a
// warning).
#include <string>

namespace Tavo {

// The warning when nothing could open ATarget (a document's path or a web address).
std::string CannotOpenWarning(const std::string& ATarget);

// Hands ATarget to the desktop's opener (ShellServices::OpenWithDesktop). When it is empty or
// nothing takes it, shows AWarning (CannotOpenWarning(ATarget) when AWarning is empty) and answers
// false.
bool OpenDocumentOrPage(const std::string& ATarget, const std::string& AWarning = {});

} // namespace Tavo
