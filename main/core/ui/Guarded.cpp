/*
 * Turns any exception into an error box: RunGuarded catches everything, and CurrentExceptionText
 * has KnownExceptionText rethrow the active exception to read its message by type, else a fixed
 * text.
 */
#include "main/core/ui/Guarded.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"

#include <exception>

bool KnownExceptionText(std::string& AText) {
    try {
        // Rethrows the exception being handled; outside a catch block this calls std::terminate.
        throw;
    } catch (const Orvanda::OrvException& e) {
        AText = e.Message();
    } catch (const std::exception& e) {
        AText = e.what();
    } catch (const char* e) {
        AText = e ? e : "";
    } catch (...) {
        return false;
    }
    return true;
}

std::string CurrentExceptionText() {
    std::string text;
    return KnownExceptionText(text) ? text : UnknownErrorText;
}

bool RunGuarded(const std::function<void()>& AWork) {
    try {
        AWork();
        return true;
    } catch (...) {
        const std::string text = CurrentExceptionText();
        // A failure while showing the box is swallowed, so nothing leaves the guard.
        try {
            Tavo::ShowError(text);
        } catch (...) {
        }
        return false;
    }
}
