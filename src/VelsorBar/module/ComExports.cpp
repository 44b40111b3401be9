// The four exports that make VelsorBar.dll a COM in-process server. They are
// exported undecorated through VelsorBar.def.
#include <windows.h>
#include <objbase.h>

#include "com/BarClassFactory.h"
#include "com/SelfRegistration.h"

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    return CBarClassFactory::GetClassObject(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    return CanUnloadServer();
}

STDAPI DllRegisterServer()
{
    return RegisterBarServer();
}

STDAPI DllUnregisterServer()
{
    return UnregisterBarServer();
}
