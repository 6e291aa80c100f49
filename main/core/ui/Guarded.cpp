#include "main/core/ui/Guarded.h"

#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"

#include <exception>

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const Orvanda::OrvException& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return UnknownErrorText;
    }
}

bool RunGuarded(const std::function<void()>& AWork) {
    try {
        AWork();
        return true;
    } catch (...) {
        const std::string text = CurrentExceptionText();
        try {
            Tavo::ShowError(text);
        } catch (...) {
        }
        return false;
    }
}
