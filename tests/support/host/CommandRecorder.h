// Records the WM_COMMAND messages a window gets while the recorder lives,
// and passes them on to the window; recorders of one window may nest.
#pragma once

#include <windows.h>

#include <vector>

class CommandRecorder {
public:
    explicit CommandRecorder(HWND window);
    ~CommandRecorder();
    const std::vector<WPARAM>& Commands() const { return m_commands; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window;
    CommandRecorder* m_outer;
    WNDPROC m_original;
    std::vector<WPARAM> m_commands;
};
