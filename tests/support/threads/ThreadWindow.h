// The windows of the test's own thread, found by caption: a modeless dialog
// of the code under test that the test has no handle of.
#pragma once

#include <windows.h>

// A top-level window of this thread with exactly this caption, visible or
// not; NULL when there is none.
HWND ThreadWindow(const char* caption);
