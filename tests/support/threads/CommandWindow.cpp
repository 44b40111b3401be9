/*
 * Creates a message-only STATIC window owned by the constructing thread. WaitCommand must run on
 * that thread, because it pumps that thread's queue.
 */
#include "threads/CommandWindow.h"

CommandWindow::CommandWindow()
{
    m_hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
}

CommandWindow::~CommandWindow()
{
    Close();
}

void CommandWindow::Close()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    // Cleared so that the destructor's call after an earlier Close does nothing.
    m_hwnd = NULL;
}

bool CommandWindow::WaitCommand(DWORD timeoutMs, MSG* out)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Everything else goes on as in the browser's loop: timers, posted
        // messages of other windows.
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == m_hwnd && msg.message == WM_COMMAND) {
                *out = msg;
                return true;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Unsigned subtraction stays right across a tick-count wrap. With a 500 ms time-out and
        // 120 ms spent, the wait is at most 380 ms.
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, timeoutMs - spent, QS_ALLINPUT);
    }
}
