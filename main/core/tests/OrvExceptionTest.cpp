/*
 * Checks the Orvanda exception classes: each subclass's default text, an empty message that is ""
 * rather than null, SetMessage given its own text, ClearMessage leaving null, copies that own
 * separate text, catch clauses that select by type, and types thrown from a dlopen'ed module that
 * are still caught by type here.
 */
#include "main/core/OrvException.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Orvanda;

TEST(OrvException, SubclassDefaultTexts) {
    struct Case { std::function<void()> thrower; const char* text; };
    const Case cases[] = {
        {[] { throw OrvEWrongOperation(); }, "Wrong operation"},
        {[] { throw OrvEOutOfRange(); }, "Out of range"},
        {[] { throw OrvEOperationAborted(); }, "Operation aborted"},
        {[] { throw OrvEIOError(); }, "Input / Output error"},
        {[] { throw OrvEConversionError(); }, "Conversion error"},
        {[] { throw OrvEEmptyString(); }, "Empty string"},
        {[] { throw OrvENullPointer(); }, "NULL Pointer"},
    };
    for (const auto& c : cases) {
        try {
            c.thrower();
            FAIL() << "nothing thrown";
        } catch (OrvException& e) {
            EXPECT_STREQ(e.Message(), c.text);
        }
    }
}

TEST(OrvException, EmptyTextIsEmptyNotNull) {
    OrvException e("");
    ASSERT_NE(e.Message(), nullptr);
    EXPECT_STREQ(e.Message(), "");
}

// SetMessage receives a pointer into the very text it replaces. ClearMessage may be called twice
// and leaves Message() null, while SetMessage(nullptr) gives "".
TEST(OrvException, SetMessageAcceptsItsOwnText) {
    OrvEIOError e("kept");
    e.SetMessage(e.Message());
    EXPECT_STREQ(e.Message(), "kept");
    e.ClearMessage();
    e.ClearMessage();
    EXPECT_EQ(e.Message(), nullptr);
    e.SetMessage(nullptr);
    EXPECT_STREQ(e.Message(), "");
}

// The copy holds a different pointer, so its text outlives the deleted original.
TEST(OrvException, CopyOwnsItsText) {
    auto original = std::make_unique<OrvEIOError>("file x.qsf: short read");
    OrvEIOError copy(*original);
    EXPECT_NE(copy.Message(), original->Message());
    original.reset();
    EXPECT_STREQ(copy.Message(), "file x.qsf: short read");
}

// OrvEOutOfRange is not caught by the OrvEWrongOperation handler and reaches the base handler
// instead.
TEST(OrvException, CatchSelectsOnType) {
    bool caughtWrong = false;
    try {
        try {
            throw OrvEOutOfRange("x");
        } catch (OrvEWrongOperation&) {
            caughtWrong = true;
        }
    } catch (OrvException& e) {
        EXPECT_STREQ(e.Message(), "x");
    }
    EXPECT_FALSE(caughtWrong);
}

// Every plug-in relies on this: a throw inside a dlopen'ed module is caught by its type here.
TEST(OrvException, CrossesDlopenBoundaryByType) {
    // TAVO_THROWING_MODULE names the module's path. RTLD_NOW resolves its symbols at load, so a
    // missing symbol fails here rather than later.
    void* h = dlopen(TAVO_THROWING_MODULE, RTLD_NOW);
    ASSERT_NE(h, nullptr) << dlerror();
    auto thrower = reinterpret_cast<void (*)(int)>(dlsym(h, "ThrowByKind"));
    ASSERT_NE(thrower, nullptr);

    EXPECT_THROW(thrower(0), OrvEWrongOperation);
    EXPECT_THROW(thrower(1), OrvEOutOfRange);
    try {
        thrower(2);
        FAIL();
    } catch (OrvEIOError& e) {
        EXPECT_STREQ(e.Message(), "module: cannot read");
    }
    // Kind 3 throws the base class, which must skip the subclass handler.
    try {
        thrower(3);
        FAIL();
    } catch (OrvEWrongOperation&) {
        FAIL() << "base exception caught as a subclass";
    } catch (OrvException& e) {
        EXPECT_STREQ(e.Message(), "module: base");
    }
    dlclose(h);
}
