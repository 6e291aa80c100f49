#pragma once
// The message of the exception an action throws, for tests that check the family's texts.
#include "main/core/OrvException.h"

#include <functional>
#include <string>

namespace Tavo::Testing {

// The message of the exception of type E that AAction throws, or "(nothing thrown)". An exception
// of another type passes through, so a test that expects one kind fails on any other.
template <class E = Orvanda::OrvException>
std::string MessageOf(const std::function<void()>& AAction) {
    try {
        AAction();
    } catch (const E& e) {
        return e.Message();
    }
    return "(nothing thrown)";
}

} // namespace Tavo::Testing
