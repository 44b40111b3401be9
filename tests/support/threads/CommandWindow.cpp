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
    m_hwnd = NULL;
}

bool CommandWindow::WaitCommand(DWORD timeoutMs, MSG* out)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (PeekMessageA(out, m_hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            return true;
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, timeoutMs - spent, QS_ALLINPUT);
    }
}
