#include <windows.h>

#include "Messages.h"
#include "Settings.h"
#include "band/BarConstants.h"
#include "kit/RuntimeReserve.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        CMessages::Instance(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Unloaded by FreeLibrary while the process goes on (the browser
        // unloads the library when its bars close and loads it again for the
        // next): give back what the library holds. At process exit nothing
        // is touched; the heap goes with the process. The bar's window class
        // goes too: its window procedure leaves with the library.
        UnregisterClassA(kBarWindowClass, instance);
        CSettings::FreeInstance();
        CMessages::FreeInstance();
        FreeRuntimeReserve();
    }
    return TRUE;
}
