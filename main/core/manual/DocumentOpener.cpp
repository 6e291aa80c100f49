/*
 * Opens a target through the desktop and, when that fails, warns the user with the given message
 * or the standard one.
 */
#include "main/core/manual/DocumentOpener.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/ShellServices.h"

namespace Tavo {

std::string CannotOpenWarning(const std::string& ATarget) {
    return "Nothing could open " + ATarget +
           ". Install a program for it (a PDF viewer for documents, a web browser for web pages), or open it by "
           "hand.";
}

bool OpenDocumentOrPage(const std::string& ATarget, const std::string& AWarning) {
    // An empty target is never handed to the desktop; it goes straight to the warning.
    if (!ATarget.empty() && CurrentShellServices().OpenWithDesktop(ATarget)) return true;
    ShowWarning(AWarning.empty() ? CannotOpenWarning(ATarget) : AWarning);
    return false;
}

} // namespace Tavo
