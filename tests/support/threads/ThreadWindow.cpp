/*
 * Enumerates the calling thread's top-level windows, compares each caption exactly, and stops at
 * the first match.
 */
#include "threads/ThreadWindow.h"

#include <string.h>

namespace {

struct Search {
    const char* caption;
    HWND found;
};

BOOL CALLBACK Compare(HWND window, LPARAM searched)
{
    Search* search = reinterpret_cast<Search*>(searched);
    char text[256] = "";
    // Captions longer than 255 characters are cut off, so they never match.
    GetWindowTextA(window, text, sizeof text);
    if (strcmp(text, search->caption) != 0)
        return TRUE;
    search->found = window;
    // Returning FALSE ends the enumeration.
    return FALSE;
}

}  // namespace

HWND ThreadWindow(const char* caption)
{
    Search search = { caption, NULL };
    EnumThreadWindows(GetCurrentThreadId(), Compare, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
