/*
 * Polls every 20 ms; DWORD subtraction keeps the elapsed time right across GetTickCount wrapping.
 */
#include "process/WaitUntil.h"

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (condition())
            return true;
        Sleep(20);
    }
    return condition();
}
