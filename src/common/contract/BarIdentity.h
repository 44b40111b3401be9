// Names the bar shares with the programs installed beside it, which do not
// load VelsorBar.dll: they find a running bar, open it in the browser and
// write into the product's registry key by these names alone.
#pragma once

#include <wchar.h>

// The named mutex every bar object creates for as long as it lives.
inline constexpr char kBarMutexName[] = "vlxK4471-barlock908172vlx";

// The product key under HKEY_LOCAL_MACHINE.
inline constexpr char kProductKeyPath[] = "Software\\Velsor-Com\\Velsor";

// The bar's class identifier as the browser's ShowBrowserBar takes it.
inline constexpr wchar_t kBarClassIdText[] = L"{A83F2D61-4C7B-4e95-8D1C-2B6E90F3A714}";
