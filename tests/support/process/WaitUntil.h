// Polls a condition that another thread or process makes true.
#pragma once

#include <windows.h>

#include <functional>

// True as soon as condition() holds; false when it still does not after
// timeoutMs. The condition is checked once more at the end. Meanwhile the
// calling thread's messages are dispatched: a window of this thread may own
// what the other thread shows (a message box disables its owner, which
// waits for this thread to answer).
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);
