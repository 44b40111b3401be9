#include <windows.h>

#include "Messages.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        CMessages::Instance(instance);
    }
    return TRUE;
}
