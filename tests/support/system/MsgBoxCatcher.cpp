#include "MsgBoxCatcher.h"

#include <gtest/gtest.h>

#include "contract/BarIdentity.h"
#include "kit/UniqueHandle.h"

namespace {

thread_local MsgBoxCatcher* t_catcher = nullptr;

// Ids of the message box's own controls.
const int kTextId = 0xFFFF;
const int kIconId = 0x0440;

// A top-level dialog: the pages of a property sheet are dialogs too, but
// belong to their sheet.
bool IsDialog(HWND window)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof(name));
    return lstrcmpA(name, "#32770") == 0 && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
}

std::string WindowText(HWND window)
{
    int length = GetWindowTextLengthA(window);
    std::string text(length + 1, '\0');
    GetWindowTextA(window, &text[0], length + 1);
    text.resize(lstrlenA(text.c_str()));
    return text;
}

UINT IconStyle(HWND box)
{
    HICON icon = (HICON)SendDlgItemMessageA(box, kIconId, STM_GETICON, 0, 0);
    if (!icon)
        return 0;
    struct { LPCSTR id; UINT style; } icons[] = {
        { IDI_HAND, MB_ICONERROR }, { IDI_QUESTION, MB_ICONQUESTION },
        { IDI_EXCLAMATION, MB_ICONWARNING }, { IDI_ASTERISK, MB_ICONINFORMATION },
    };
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

// The button drawn as the default one; the dialog's default id when none is.
int DefaultButton(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return GetDlgCtrlID(child);
    }
    return LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0));
}

// What the system tells of a mutex: its owner thread is the caller or not.
struct MutantState {
    LONG count;
    BOOLEAN ownedByCaller;
    BOOLEAN abandoned;
};
using QueryMutant = LONG(NTAPI*)(HANDLE mutex, int infoClass, MutantState* state, ULONG size, ULONG* written);
const int kMutantBasicInformation = 0;
const DWORD kMutantQueryState = 0x0001;

// Whether this thread holds the bars' mutex. No bar made it: nobody does.
bool HoldsTheBarsMutex()
{
    KernelHandle mutex(OpenMutexA(SYNCHRONIZE | kMutantQueryState, FALSE, kBarMutexName));
    if (!mutex)
        return false;
    static const QueryMutant query = reinterpret_cast<QueryMutant>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryMutant")));
    MutantState state = {};
    if (!query || query(mutex.Get(), kMutantBasicInformation, &state, sizeof state, nullptr) != 0) {
        ADD_FAILURE() << "the state of the bars' mutex cannot be read";
        return false;
    }
    return state.ownedByCaller != 0;
}

}  // namespace

MsgBoxCatcher::MsgBoxCatcher(int button) : m_button(button)
{
    m_outer = t_catcher;
    t_catcher = this;
    // One hook serves every catcher of the thread: it hands each window to
    // the innermost one only.
    if (!m_outer)
        m_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, HookProc, nullptr, GetCurrentThreadId());
}

MsgBoxCatcher::~MsgBoxCatcher()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    t_catcher = m_outer;
}

int MsgBoxCatcher::NextButton()
{
    if (m_queue.empty())
        return m_button;
    int button = m_queue.front();
    m_queue.erase(m_queue.begin());
    return button;
}

// A dialog is caught right after its WM_INITDIALOG: its texts and icon are
// set by then, and unlike activation (which another process's window may
// keep away under load) it always happens.
LRESULT CALLBACK MsgBoxCatcher::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* message = (const CWPRETSTRUCT*)lParam;
    if (code == HC_ACTION && t_catcher && message->message == WM_INITDIALOG && IsDialog(message->hwnd))
        t_catcher->OnDialog(message->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MsgBoxCatcher::OnDialog(HWND dialog)
{
    CaughtBox box;
    box.caption = WindowText(dialog);
    box.owner = GetWindow(dialog, GW_OWNER);
    box.underBarsMutex = HoldsTheBarsMutex();
    HWND text = GetDlgItem(dialog, kTextId);
    box.isMessageBox = text != nullptr;
    if (box.isMessageBox) {
        box.text = WindowText(text);
        box.icon = IconStyle(dialog);
        box.buttons = ButtonList(dialog);
        box.defaultButton = DefaultButton(dialog);
    }
    m_boxes.push_back(box);
    if (box.underBarsMutex)
        ADD_FAILURE() << "\"" << (box.isMessageBox ? box.text : box.caption)
                      << "\" came up while this thread held the bars' mutex: every bar waiting for its turn "
                         "freezes until it is answered";

    if (!box.isMessageBox && m_dialogHandler) {
        m_dialogHandler(dialog);
        return;
    }
    if (box.isMessageBox && m_whileUp) {
        std::function<void()> action = std::move(m_whileUp);
        m_whileUp = nullptr;
        action();
    }
    int button = box.isMessageBox ? NextButton() : IDCANCEL;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
}
