#pragma once
// The standard exception box of the windows: a command or event handler runs its work through
// RunGuarded, so no exception ever leaves a Qt slot or event handler; whatever is thrown ends as an
// error box with the exception's message.
#include <functional>
#include <string>

// The text the error box shows for an exception of no known family.
inline constexpr const char* UnknownErrorText = "An unexpected error occurred.";

// Runs the work; any exception is reported with ShowError. True when the work ended normally.
bool RunGuarded(const std::function<void()>& AWork);
// The message of the exception being handled (call inside a catch block).
std::string CurrentExceptionText();
// The message of the exception being handled when it is of a known kind (the Orvanda family, a
// standard exception or a thrown C text); false, AText untouched, for any other.
bool KnownExceptionText(std::string& AText);
