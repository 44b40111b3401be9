// VelsorLauncher: opens a new browser window on the address given on the
// command line (or the browser's start page) with the bar shown, then ends.

#include <windows.h>

#include "OpenBrowserWithBar.h"
#include "StartAddress.h"

// Callers get 0 whatever happened: the browser shows its own errors, and a
// launcher that cannot open it has nothing to add.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    char address[kAddressSize];
    if (ChooseStartAddress(commandLine, address, sizeof(address)))
        OpenBrowserWithBar(address);
    return 0;
}
