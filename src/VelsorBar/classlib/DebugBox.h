// The library's debug error box: modal, owned by no window, error icon.
#pragma once

void ShowDebugError(const char* text);
