// One bar object over the browser doubles, in an installation of its own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "band/ExplorerBar.h"
#include "com/ServerObjectCount.h"
#include "host/BarInstall.h"
#include "host/BrowserHost.h"
#include "kit/ComPtr.h"

extern void* const kPoison;

// Holds the control key down (or not) for GetKeyState on this thread.
void SetControlKey(bool down);
// The control key's state byte as GetKeyboardState gives it (0x80 down,
// 0x01 toggled).
void SetControlState(BYTE state);

// Records the WM_COMMAND messages a window gets while it lives, and passes
// them on.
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

class BandFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bar's site, as the browser gives it.
    HRESULT Site(IUnknown* site);
    HRESULT Site() { return Site(host.Site()); }
    HWND BarWindow();
    // CloseDW and the last reference: the bar is gone afterwards.
    void CloseAndRelease();
    // The object behind the interface pointers.
    CExplorerBar* Object() { return static_cast<CExplorerBar*>(band.Get()); }
    template <class T>
    ComPtr<T> As(REFIID iid)
    {
        ComPtr<T> other;
        EXPECT_EQ(S_OK, other.QueryFrom(band.Get(), iid));
        return other;
    }

    BarInstall install;
    BrowserHost host;
    LONG countAtStart = 0;
    ComPtr<IDeskBand> band;
};
