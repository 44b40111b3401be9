// Registration of the bar with COM and the browser, and its removal: the COM
// class and the type library, the Explorer Bar category, the browser's
// toolbar button, the bar's first width and the product key with its
// installation values.
#pragma once

#include <windows.h>

// The bodies of DllRegisterServer and DllUnregisterServer.
HRESULT RegisterBarServer() noexcept;
HRESULT UnregisterBarServer() noexcept;

// The steps, each as the two exports use it. The int results are 1 for
// success and 0 for failure.
int RegisterServerKeys(REFCLSID clsid, const char* menuText);
int UnregisterServerKeys(REFCLSID clsid);
int RegisterBrowserButton(const char* clsidText);
int WriteInstallSettings(const char* clsidText);
int RegisterBarCategory(REFCLSID clsid, REFGUID category);
int UnregisterBarCategory(REFCLSID clsid, REFGUID category);
