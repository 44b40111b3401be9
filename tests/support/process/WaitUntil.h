// Polls a condition that another thread or process makes true.
#pragma once

#include <windows.h>

#include <functional>

// True as soon as condition() holds; false when it still does not after
// timeoutMs. The condition is checked once more at the end.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);
