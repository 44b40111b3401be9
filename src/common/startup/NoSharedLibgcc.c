/* The answer the start-up code of our DLLs gets when it asks whether a shared
 * libgcc DLL is loaded, to register the module's unwind tables with it: none.
 * Our modules link libgcc statically, whose registration is then used as
 * before. GCC's start-up object asks the loader with GetModuleHandleA, and
 * under Wine the loader answers by searching the whole DLL path, on every
 * load of the module: more than half of a plug-in's load time. The DLLs link
 * a copy of that object that asks this function instead (see
 * cmake/Startup.cmake). */
#include <windows.h>

static HMODULE WINAPI NoSharedLibgcc(LPCSTR name)
{
    (void)name;
    return NULL;
}

/* Where the start-up object finds the function, as it would an import. */
HMODULE(WINAPI* const velsorNoSharedLibgcc)(LPCSTR) __asm__("__imp__VelsorNoSharedLibgcc@4") = NoSharedLibgcc;
