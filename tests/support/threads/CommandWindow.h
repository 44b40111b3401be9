// A message-only window on the test's thread that receives the WM_COMMAND
// completions of worker jobs; the test pumps it with a time-out.
#pragma once

#include <windows.h>

class CommandWindow {
public:
    CommandWindow();
    ~CommandWindow();
    CommandWindow(const CommandWindow&) = delete;
    CommandWindow& operator=(const CommandWindow&) = delete;

    HWND Window() const { return m_hwnd; }
    // Destroys the window before the object goes (an owner that left).
    void Close();

    // Pumps the thread's messages (sent and posted ones, timers) until a
    // WM_COMMAND for the window arrives, which is taken and not
    // dispatched; false after the time-out.
    bool WaitCommand(DWORD timeoutMs, MSG* out);

private:
    HWND m_hwnd;
};

// Pumps the thread's messages until done() holds; false after the time-out.
template <class Done>
bool PumpUntil(DWORD timeoutMs, Done done)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, timeoutMs - spent < 10 ? timeoutMs - spent : 10, QS_ALLINPUT);
    }
}
