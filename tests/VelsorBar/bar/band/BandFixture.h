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
#include "kit/ComPtr.h"

// Holds the control key down (or not) for GetKeyState on this thread.
void SetControlKey(bool down);
// The control key's state byte as GetKeyboardState gives it (0x80 down,
// 0x01 toggled).
void SetControlState(BYTE state);

// Records the WM_COMMAND messages a window gets while it lives, and passes
// them on. One at a time per window.
class CommandRecorder {
public:
    explicit CommandRecorder(HWND window);
    ~CommandRecorder();
    const std::vector<WPARAM>& Commands() const { return m_commands; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window;
    WNDPROC m_original;
    std::vector<WPARAM> m_commands;
};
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

    // The object behind the interface pointers.
    CExplorerBar* Object() { return static_cast<CExplorerBar*>(band.Get()); }

    LONG countAtStart = 0;
};
