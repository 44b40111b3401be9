// The exception boundary and the HRESULT early return; the interlocked counts.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "kit/ComBoundary.h"
#include "kit/RefCount.h"

namespace {

// Never returns. Kind 0 throws std::bad_alloc, kind 1 throws a std::exception subclass, and
// anything else throws a non-class value, one per branch the boundary maps.
HRESULT Throws(int kind)
{
    switch (kind) {
    case 0:
        throw std::bad_alloc();
    case 1:
        throw std::runtime_error("broken");
    default:
        throw 42;
    }
}

// Steps in order, stopping at the first failure; records how far it got.
HRESULT Steps(HRESULT first, HRESULT second, int* reached)
{
    *reached = 0;
    // On a failure it returns at once, so reached keeps the value set just before. That is 0 here
    // and 1 at the second step.
    VELSOR_RETURN_IF_FAILED(first);
    *reached = 1;
    VELSOR_RETURN_IF_FAILED(second);
    *reached = 2;
    return S_OK;
}

}  // namespace

// Out of memory must become E_OUTOFMEMORY and every other exception E_FAIL. GuardedCall must
// return its fallback of -7 instead. Neither may let the exception escape.
TEST(ComBoundary, AnExceptionBecomesAFailureCode)
{
    static const struct {
        const char* name;
        int kind;
        HRESULT expected;
    } cases[] = {
        { "out of memory", 0, E_OUTOFMEMORY },
        { "a standard exception", 1, E_FAIL },
        { "anything else", 2, E_FAIL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr = S_OK;
        EXPECT_NO_THROW(hr = ComBoundary([&] { return Throws(c.kind); }));
        EXPECT_EQ(c.expected, hr);
        int result = 0;
        EXPECT_NO_THROW(result = GuardedCall(-7, [&]() -> int { return Throws(c.kind); }));
        EXPECT_EQ(-7, result);
    }
    // When nothing is thrown, the callee's result passes through unchanged, including S_FALSE,
    // which is a success other than S_OK.
    EXPECT_EQ(S_FALSE, ComBoundary([] { return S_FALSE; }));
    EXPECT_EQ(5, GuardedCall(0, [] { return 5; }));
}

// S_FALSE counts as success, so the "second fails" case reaches step 1 before E_NOINTERFACE stops
// it.
TEST(ComBoundary, ReturnIfFailedStopsAtTheFirstFailure)
{
    static const struct {
        const char* name;
        HRESULT first;
        HRESULT second;
        HRESULT expected;
        int reached;
    } cases[] = {
        { "both succeed", S_OK, S_FALSE, S_OK, 2 },
        { "first fails", E_ACCESSDENIED, S_OK, E_ACCESSDENIED, 0 },
        { "second fails", S_FALSE, E_NOINTERFACE, E_NOINTERFACE, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int reached = -1;
        EXPECT_EQ(c.expected, Steps(c.first, c.second, &reached));
        EXPECT_EQ(c.reached, reached);
    }
}

// A default RefCount starts at 1, and Increment and Decrement return the new count. RefCount(0)
// starts at 0, and each ModuleLock adds one until it goes out of scope.
TEST(RefCount, CountsAndAModuleLockHoldsOneWhileItLives)
{
    RefCount objects;
    EXPECT_EQ(1, objects.Value());
    EXPECT_EQ(2u, objects.Increment());
    EXPECT_EQ(1u, objects.Decrement());
    EXPECT_EQ(0u, objects.Decrement());

    RefCount module(0);
    {
        ModuleLock first(module);
        ModuleLock second(module);
        EXPECT_EQ(2, module.Value());
    }
    EXPECT_EQ(0, module.Value());
}
