/*
 * Converts an ANSI string into a wide string in task-allocator memory, with the terminator
 * included.
 */
#include "band/ConvertAnsiToWide.h"

#include <objbase.h>
#include <string.h>

HRESULT ConvertAnsiToWide(const char* text, LPWSTR* out, UINT codePage)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!text)
        return S_OK;
    const size_t units = strlen(text) + 1;
    LPWSTR wide = static_cast<LPWSTR>(CoTaskMemAlloc(units * sizeof(WCHAR)));
    if (!wide)
        return E_OUTOFMEMORY;
    // The terminator is part of the count, so the output is terminated and no length is returned.
    if (MultiByteToWideChar(codePage, 0, text, static_cast<int>(units), wide, static_cast<int>(units)) == 0) {
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        CoTaskMemFree(wide);
        // A failure the system gave no reason for is still a failure.
        return FAILED(hr) ? hr : E_FAIL;
    }
    *out = wide;
    return S_OK;
}
