/*
 * Each MessageLog owns a message-only window of one class, registered once per process. The window
 * procedure finds the object through the window's user data and appends an entry for the one
 * message it watches.
 */
#include "threads/MessageLog.h"

namespace {

const char kClassName[] = "VelsorMessageLog";

ATOM RegisterLogClass(WNDPROC proc)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc);
}

}  // namespace

MessageLog::MessageLog(UINT message) : m_message(message)
{
    // A function-local static, so the class is registered on the first construction only.
    static const ATOM cls = RegisterLogClass(Proc);
    m_window = CreateWindowExA(0, MAKEINTATOM(cls), "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageLog::~MessageLog()
{
    DestroyWindow(m_window);
}

LRESULT CALLBACK MessageLog::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<MessageLog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages sent while the window is being created arrive before the user data is set, and fall
    // through to the default procedure.
    if (!self || message != self->m_message)
        return DefWindowProcA(window, message, wParam, lParam);
    self->m_entries.push_back({ wParam, lParam, GetTickCount() });
    return 0;
}
