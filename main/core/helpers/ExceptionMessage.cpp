/*
 * Rethrows the active exception to sort it by type and read its text; with no active exception the
 * bare throw calls std::terminate.
 */
#include "main/core/helpers/ExceptionMessage.h"

#include "main/core/OrvException.h"

#include <exception>

namespace Tavo {

bool CurrentExceptionMessage(std::string& AMessage) {
    AMessage.clear();
    try {
        throw;
    } catch (const Orvanda::OrvException& e) {
        AMessage = e.Message();
        return true;
    } catch (const std::exception& e) {
        AMessage = e.what();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Tavo
