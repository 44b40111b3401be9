/*
 * Catches the dialogs this thread opens through a thread-local CBT hook, records each one, and
 * dismisses it. The constructor installs the hook and pushes itself onto a per-thread chain, and
 * the destructor unhooks and restores the catcher before it, so nested catchers must end in
 * reverse order of creation. The first activation of a dialog records it as a CaughtBox; a message
 * box also gets its text, icon style, visible buttons and default button, and is answered with the
 * next queued button or else the constructor's button. Other dialogs go to the dialog handler if
 * one is set, else they are cancelled.
 */
#include "MsgBoxCatcher.h"

#include <algorithm>

namespace {

// Only the innermost live catcher on the thread receives the hook's events.
thread_local MsgBoxCatcher* t_catcher = nullptr;

// Ids of the message box's own controls.
const int kTextId = 0xFFFF;
const int kIconId = 0x0440;

// Wine also reports the activation of other processes' windows to a thread
// hook; only this thread's own dialogs are ours to catch.
bool IsOwnDialog(HWND window)
{
    // Passing no process pointer returns the owning thread's id, which is compared with this
    // thread's.
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return false;
    // "#32770" is the dialog window class; any longer class name is cut to 15 characters and fails
    // the comparison.
    char name[16] = "";
    GetClassNameA(window, name, sizeof(name));
    return lstrcmpA(name, "#32770") == 0;
}

std::string WindowText(HWND window)
{
    int length = GetWindowTextLengthA(window);
    std::string text(length + 1, '\0');
    GetWindowTextA(window, &text[0], length + 1);
    // The text read may be shorter than the reported length, so the string is cut at the first
    // terminator.
    text.resize(lstrlenA(text.c_str()));
    return text;
}

UINT IconStyle(HWND box)
{
    // No icon control, no icon, or an icon outside the four below all give 0.
    HICON icon = (HICON)SendDlgItemMessageA(box, kIconId, STM_GETICON, 0, 0);
    if (!icon)
        return 0;
    struct { LPCSTR id; UINT style; } icons[] = {
        { IDI_HAND, MB_ICONERROR }, { IDI_QUESTION, MB_ICONQUESTION },
        { IDI_EXCLAMATION, MB_ICONWARNING }, { IDI_ASTERISK, MB_ICONINFORMATION },
    };
    // The system icons are shared, so a box showing one holds the same handle LoadIconA returns
    // for it.
    for (const auto& entry : icons)
        if (LoadIconA(nullptr, entry.id) == icon)
            return entry.style;
    return 0;
}

std::string ButtonList(HWND box)
{
    static const struct { int id; const char* name; } names[] = {
        { IDOK, "OK" }, { IDCANCEL, "Cancel" }, { IDABORT, "Abort" }, { IDRETRY, "Retry" },
        { IDIGNORE, "Ignore" }, { IDYES, "Yes" }, { IDNO, "No" },
    };
    std::string list;
    // Visible buttons in child-window order, joined by '|', for example "Yes|No"; controls with
    // other ids add nothing.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        int id = GetDlgCtrlID(child);
        for (const auto& entry : names) {
            if (entry.id != id)
                continue;
            if (!list.empty())
                list += '|';
            list += entry.name;
        }
    }
    return list;
}

}  // namespace

MsgBoxCatcher::MsgBoxCatcher(int button) : m_button(button)
{
    m_outer = t_catcher;
    t_catcher = this;
    // If the hook cannot be set, m_hook stays null and the destructor skips unhooking.
    m_hook = SetWindowsHookExA(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
}

MsgBoxCatcher::~MsgBoxCatcher()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    t_catcher = m_outer;
}

void MsgBoxCatcher::Forget(HWND window)
{
    // A later box may be given the same handle value.
    m_seen.erase(std::remove(m_seen.begin(), m_seen.end(), window), m_seen.end());
}

int MsgBoxCatcher::NextButton()
{
    // The queue is first-in, first-out; once it is empty every later box gets m_button.
    if (m_queue.empty())
        return m_button;
    int button = m_queue.front();
    m_queue.erase(m_queue.begin());
    return button;
}

LRESULT CALLBACK MsgBoxCatcher::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_catcher && IsOwnDialog((HWND)wParam))
        t_catcher->OnActivate((HWND)wParam);
    // Runs for any window of the thread that is destroyed, not only dialogs, so a reused handle is
    // treated as a new box.
    if (code == HCBT_DESTROYWND && t_catcher)
        t_catcher->Forget((HWND)wParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MsgBoxCatcher::OnActivate(HWND dialog)
{
    // A box is activated again when focus comes back to it; record it once.
    if (std::find(m_seen.begin(), m_seen.end(), dialog) != m_seen.end())
        return;
    m_seen.push_back(dialog);

    CaughtBox box;
    box.caption = WindowText(dialog);
    box.owner = GetWindow(dialog, GW_OWNER);
    HWND text = GetDlgItem(dialog, kTextId);
    box.isMessageBox = text != nullptr;
    if (box.isMessageBox) {
        box.text = WindowText(text);
        box.icon = IconStyle(dialog);
        box.buttons = ButtonList(dialog);
        // The low word of DM_GETDEFID's answer is the default button's id.
        box.defaultButton = LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0));
    }
    m_boxes.push_back(box);

    // A handler takes over the dialog entirely; nothing is posted to it here.
    if (!box.isMessageBox && m_dialogHandler) {
        m_dialogHandler(dialog);
        return;
    }
    int button = box.isMessageBox ? NextButton() : IDCANCEL;
    // Posted rather than sent, so the click is handled by the dialog's own loop after the hook
    // returns; a plain dialog gets IDCANCEL.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
}
