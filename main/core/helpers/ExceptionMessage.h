#pragma once
// The message of the exception being handled, for catch-all blocks that report it: the text of
// the in-house family (OrvException) or of a standard exception. Call only inside a catch block.
#include <string>

namespace Tavo {

// True and the message for an OrvException or a std::exception; false and "" for anything else.
bool CurrentExceptionMessage(std::string& AMessage);

} // namespace Tavo
