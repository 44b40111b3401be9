// One bar object over the browser doubles, in an installation of its own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "band/ExplorerBar.h"
#include "com/ServerObjectCount.h"
#include "host/BarFixture.h"
#include "host/CommandRecorder.h"
#include "threads/CommandWindow.h"
#include "kit/ComPtr.h"

// Holds the control key down (or not) for GetKeyState on this thread.
void SetControlKey(bool down);
// The control key's state byte as GetKeyboardState gives it (0x80 down,
// 0x01 toggled).
void SetControlState(BYTE state);

// A key message as the browser routes it.
MSG KeyMessage(UINT message, WPARAM key);
// The class name and client size of a window, as "class WxH".
std::string WindowShape(HWND window);

// The test program's own bar code over the browser doubles; the module
// count it shares comes back to where it was.
class BandFixture : public BarFixture {
protected:
    BandFixture() : BarFixture(CExplorerBar::Create) {}
    void SetUp() override;
    void TearDown() override;

    // ServerObjectCount at expected (where it was before the test's bar),
    // once the threads of the bar's workers have ended.
    bool CountIs(LONG expected);
    bool CountBackToStart() { return CountIs(countAtStart); }
    static const DWORD kThreadEndMs = 5000;

    // The object behind the interface pointers.
    CExplorerBar* Object() { return static_cast<CExplorerBar*>(band.Get()); }

    LONG countAtStart = 0;
};
