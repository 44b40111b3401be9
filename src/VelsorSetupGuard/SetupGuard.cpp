// VelsorSetupGuard: run by the installer before it replaces the bar. While
// any bar is alive it asks the user to close the browsers, and it tells the
// installer through its exit code whether it may go on: 0 when no bar runs,
// -1 when the user cancelled.

#include <windows.h>

#include "CloseBrowsersDialog.h"
#include "contract/BarIdentity.h"
#include "kit/UniqueHandle.h"

namespace {

// Every bar holds its mutex while it lives; the probe holds it only for an
// instant, so it never keeps a bar from starting. A mutex the probe may not
// open belongs to a bar of another user: that bar runs too.
bool BarIsRunning()
{
    KernelHandle probe(CreateMutexA(nullptr, FALSE, kBarMutexName));
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || (!probe && error == ERROR_ACCESS_DENIED);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    while (BarIsRunning()) {
        if (!AskToCloseBrowsers(instance))
            return -1;
    }
    return 0;
}
