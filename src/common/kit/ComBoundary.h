// The exception boundary.
//
// Every module carries its own statically linked C++ runtime, and the
// compiler's unwinding cannot cross a Windows frame or another of our
// modules: an exception that reaches one ends the browser. So nothing throws
// across an export, a COM method, a window or dialog procedure, a thread
// routine or a callback that the system calls. Each of those bodies either
// cannot throw (no allocation by new, no container growth) or runs inside
// ComBoundary, which turns any exception into a failure code.
#pragma once

#include <windows.h>

#include <new>

// Returns the failure of an expression from the enclosing function.
#define VELSOR_RETURN_IF_FAILED(expr) \
    do { \
        const HRESULT velsorHr_ = (expr); \
        if (FAILED(velsorHr_)) \
            return velsorHr_; \
    } while (0)

// Runs body (a callable returning HRESULT) so that no exception leaves it:
// running out of memory gives E_OUTOFMEMORY, anything else E_FAIL.
template <class Body>
HRESULT ComBoundary(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// The same for bodies with another result: failure becomes the given value.
template <class Result, class Body>
Result GuardedCall(Result onFailure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}
