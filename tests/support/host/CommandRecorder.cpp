/*
 * Subclasses a window by swapping in Proc and storing the recorder in a window property; a
 * recorder already there is kept as m_outer, so nested recorders form a chain that each message
 * walks one step at a time.
 */
#include "host/CommandRecorder.h"

namespace {

const char kProperty[] = "CommandRecorder";

}  // namespace

CommandRecorder::CommandRecorder(HWND window) : m_window(window)
{
    m_outer = static_cast<CommandRecorder*>(GetPropA(window, kProperty));
    SetPropA(window, kProperty, this);
    m_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
}

CommandRecorder::~CommandRecorder()
{
    if (!IsWindow(m_window))
        return;
    SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
    if (m_outer)
        SetPropA(m_window, kProperty, m_outer);
    else
        RemovePropA(m_window, kProperty);
}

// The window's procedure before this recorder may be an outer recorder's:
// while it runs, the window names that one.
LRESULT CALLBACK CommandRecorder::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CommandRecorder* recorder = static_cast<CommandRecorder*>(GetPropA(window, kProperty));
    if (message == WM_COMMAND)
        recorder->m_commands.push_back(wParam);
    // Pointing the property at the outer recorder during the call lets m_original, when it is that
    // recorder's Proc, find itself; the property comes back only if the window outlived the
    // message.
    SetPropA(window, kProperty, recorder->m_outer);
    const LRESULT result = CallWindowProcA(recorder->m_original, window, message, wParam, lParam);
    if (IsWindow(window))
        SetPropA(window, kProperty, recorder);
    return result;
}
