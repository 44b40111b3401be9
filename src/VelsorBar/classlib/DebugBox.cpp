/*
 * Puts the given text in a blocking message box with only an OK button.
 */
#include "DebugBox.h"

#include <windows.h>

void ShowDebugError(const char* text)
{
    MessageBoxA(nullptr, text, "Velsor Debug Error Dialog", MB_OK | MB_ICONERROR);
}
