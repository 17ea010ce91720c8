// The controls' floor with its own context alone, over the drawing core and without the
// application: where the handler guard's reports go and the order controls are numbered in.
#include "controls/ControlsContext.h"
#include "controls/HandlerGuard.h"
#include "runtime/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.Message;
    } catch (...) {
        return "?";
    }
}

TEST(ControlsContext, ErrorsGoToTheReporterOfTheCurrentContextAndTheEnclosingOneIsCurrentAgain) {
    std::vector<std::string> outer, inner;
    tw::ControlsContext controls;
    tw::SetErrorReporter([&](std::exception_ptr e) { outer.push_back(MessageOf(e)); });
    {
        tw::ControlsContext own;
        EXPECT_EQ(&tw::Controls(), &own);
        EXPECT_FALSE(own.Errors()) << "a new context has no reporter of its own";
        tw::SetErrorReporter([&](std::exception_ptr e) { inner.push_back(MessageOf(e)); });
        tw::Guarded([] { throw Exception("inner"); });
        tw::Guarded([] { throw EAbort("dropped"); });
        EXPECT_EQ(own.NextControlSequence(), 1);
    }
    EXPECT_EQ(&tw::Controls(), &controls);
    tw::Guarded([] { throw Exception("outer"); });
    EXPECT_EQ(inner, std::vector<std::string>{"inner"});
    EXPECT_EQ(outer, std::vector<std::string>{"outer"});
    EXPECT_EQ(controls.NextControlSequence(), 1) << "each context numbers its controls from 1";
}

} // namespace
