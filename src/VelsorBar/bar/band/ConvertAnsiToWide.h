// An ANSI text as a wide text in memory of the task allocator.
#pragma once

#include <windows.h>

// NULL text: *out NULL and S_OK. Otherwise *out is the converted text, which
// the caller frees with CoTaskMemFree; on failure *out is NULL and the
// result a failure code (never a success without a text).
HRESULT ConvertAnsiToWide(const char* text, LPWSTR* out, UINT codePage = CP_ACP);
