// The identifiers under which the bar is known to COM, to the browser and to
// the scripts of its own pages. Registration writes them as text; the type
// library (res/VelsorBar.idl) declares the scripting interface with the same
// values.
#pragma once

#include <windows.h>

// The one class the server hands out: the Explorer Bar object.
inline constexpr CLSID kBarClsid = { 0xA83F2D61, 0x4C7B, 0x4E95, { 0x8D, 0x1C, 0x2B, 0x6E, 0x90, 0xF3, 0xA7, 0x14 } };

// The dispatch interface the bar's pages reach as window.external, and the
// type library that declares it.
inline constexpr IID kScriptingIid = { 0x5E3B7C40, 0x9A1F, 0x4D2E, { 0xB6, 0xA3, 0x7F, 0x19, 0xC2, 0xE4, 0x8D, 0x05 } };
inline constexpr GUID kTypeLibId = { 0x5E3B7C41, 0x9A1F, 0x4D2E, { 0xB6, 0xA3, 0x7F, 0x19, 0xC2, 0xE4, 0x8D, 0x05 } };
inline constexpr WORD kTypeLibMajor = 1;
inline constexpr WORD kTypeLibMinor = 0;

// The browser's toolbar button that opens the bar.
inline constexpr GUID kBrowserButtonId = { 0x3D9E5A27, 0xB184, 0x4C6F, { 0x9E, 0x02, 0xD7, 0x5A, 0x1B, 0x8C, 0x4F, 0x63 } };
