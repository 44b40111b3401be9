#include "ui/UiDriver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>

namespace {

thread_local UiDriver* t_driver = nullptr;

// How often the driver looks at the thread's modal windows.
const UINT kTickMs = 10;

std::string Caption(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool IsSheet(HWND window)
{
    return FindWindowExA(window, nullptr, WC_TABCONTROLA, nullptr) != nullptr;
}

// What a step found wrong: "" when it could act.
using Refusal = std::string;

std::string NameOf(HWND window)
{
    if (!window)
        return "nothing";
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770")
        return "its page";
    return "control " + std::to_string(GetDlgCtrlID(window));
}

// The child of parent that a click at the screen point lands on: the
// topmost one shown there that does not let clicks pass (group boxes and
// plain texts do), as the mouse finds it.
HWND ChildAt(HWND parent, POINT screen)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT area = {};
        if (!IsWindowVisible(child) || !GetWindowRect(child, &area) || !PtInRect(&area, screen))
            continue;
        if (SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) != HTTRANSPARENT)
            return child;
    }
    return nullptr;
}

// A point of a control (in its client area) that a click reaches: inside
// the window that holds the control and on no sibling that lies over it,
// at every level up to the dialog (a page's control on its page, the page
// in its sheet).
Refusal Reachable(HWND control, POINT at)
{
    POINT screen = at;
    ClientToScreen(control, &screen);
    for (HWND window = control; GetWindowLongA(window, GWL_STYLE) & WS_CHILD; window = GetParent(window)) {
        HWND parent = GetParent(window);
        RECT area = {};
        GetClientRect(parent, &area);
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&area), 2);
        if (!PtInRect(&area, screen))
            return NameOf(window) + " lies outside its window";
        HWND hit = ChildAt(parent, screen);
        if (hit != window)
            return NameOf(window) + " is covered by " + NameOf(hit);
    }
    return "";
}

POINT Middle(HWND control)
{
    RECT area = {};
    GetClientRect(control, &area);
    return { (area.left + area.right) / 2, (area.top + area.bottom) / 2 };
}

// A control the user can reach: there, shown, enabled, inside its window
// and not covered. Every step that acts on a control goes through it, so a
// test cannot press what nobody could.
Refusal WithControl(HWND target, int id, const std::function<Refusal(HWND)>& act)
{
    HWND control = GetDlgItem(target, id);
    if (!control)
        return "no control " + std::to_string(id);
    if (!IsWindowVisible(control))
        return "control " + std::to_string(id) + " is hidden";
    if (!IsWindowEnabled(control))
        return "control " + std::to_string(id) + " is disabled";
    Refusal refusal = Reachable(control, Middle(control));
    return refusal.empty() ? act(control) : refusal;
}

// A click with the left button at a point of the control's client area, as
// the mouse would deliver it; the control itself tells its parent. A point
// the mouse cannot reach is refused.
Refusal Click(HWND control, POINT at, WPARAM keys = 0)
{
    Refusal refusal = Reachable(control, at);
    if (!refusal.empty())
        return refusal;
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON | keys, where);
    SendMessageA(control, WM_LBUTTONUP, keys, where);
    return "";
}

// The middle of a list row, scrolled into view first as the user would.
Refusal RowPoint(HWND list, int row, POINT* at)
{
    if (row < 0 || row >= (int)SendMessageA(list, LB_GETCOUNT, 0, 0))
        return "no row " + std::to_string(row);
    SendMessageA(list, LB_SETTOPINDEX, row, 0);
    RECT item = {};
    SendMessageA(list, LB_GETITEMRECT, row, (LPARAM)&item);
    *at = { (item.left + item.right) / 2, (item.top + item.bottom) / 2 };
    return "";
}

bool IsRowSelected(HWND list, int row)
{
    return SendMessageA(list, LB_GETSEL, row, 0) > 0;
}

bool IsRadioButton(HWND button)
{
    const LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The key as the modal loop hands it on: through the dialog manager first
// (Tab, Return, Escape, arrows between controls), to the focused control
// when the manager leaves it.
Refusal PressKey(HWND window, UINT key)
{
    HWND focus = GetFocus();
    if (!focus || (focus != window && !IsChild(window, focus)))
        return "the keyboard focus is not in the window";
    for (UINT message : { WM_KEYDOWN, WM_KEYUP }) {
        MSG msg = {};
        msg.hwnd = focus;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = message == WM_KEYUP ? 0xC0000001 : 1;
        if (!IsDialogMessageA(window, &msg))
            DispatchMessageA(&msg);
    }
    return "";
}

// A dialog is shown by its modal loop the first time the loop runs out of
// messages, and hidden by EndDialog; a sheet that has ended has no current
// page.
bool IsShown(HWND window, bool sheet)
{
    if (!IsWindow(window) || !IsWindowVisible(window))
        return false;
    return !sheet || SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

// The thread's popup menu window while a menu is tracked; NULL otherwise.
HWND MenuWindow()
{
    for (HWND window = FindWindowExA(nullptr, nullptr, "#32768", nullptr); window;
         window = FindWindowExA(nullptr, window, "#32768", nullptr)) {
        if (IsWindowVisible(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
            return window;
    }
    return nullptr;
}

std::vector<MenuItem> MenuItems(HMENU menu)
{
    std::vector<MenuItem> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        MenuItem item;
        if (!(state & MF_SEPARATOR)) {
            char text[256] = "";
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            item.id = GetMenuItemID(menu, i);
            item.text = text;
            item.grayed = (state & MF_GRAYED) != 0;
            item.checked = (state & MF_CHECKED) != 0;
        }
        items.push_back(item);
    }
    return items;
}

// Ends a window the test did not (or could no longer) end itself.
void ForceClose(HWND window)
{
    if (IsSheet(window))
        SendMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    else
        EndDialog(window, 0);
}

}  // namespace

// A dialog or sheet seen opening, with its script (none when unscripted).
struct UiDriver::Caught {
    enum class State { Pending, Running, Ended, Closing };

    HWND window;
    std::string caption;
    std::unique_ptr<UiScript> script;
    State state;
    DWORD deadline;

    bool Sheet() const { return script && script->m_sheet; }
};

UiScript& UiScript::Add(std::string what, std::function<std::string(HWND)> run)
{
    m_steps.push_back({ std::move(what), std::move(run) });
    return *this;
}

// Control steps of a sheet act on its current page.
UiScript& UiScript::AddToSheet(std::string what, std::function<std::string(HWND)> run)
{
    return Add(std::move(what), [run](HWND sheet) -> Refusal {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        return page ? run(page) : "the sheet shows no page";
    });
}

UiScript& UiScript::AddControlStep(std::string what, std::function<std::string(HWND)> run)
{
    return m_sheet ? AddToSheet(std::move(what), std::move(run)) : Add(std::move(what), std::move(run));
}

// Typed, so the field's own limits and styles apply: the old text
// selected, a backspace, then each character.
UiScript& UiScript::SetText(int id, const std::string& text)
{
    return AddControlStep("type into " + std::to_string(id), [id, text](HWND target) {
        return WithControl(target, id, [&](HWND edit) -> Refusal {
            SendMessageA(edit, EM_SETSEL, 0, -1);
            SendMessageA(edit, WM_CHAR, VK_BACK, 1);
            for (char c : text)
                SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)c, 1);
            return "";
        });
    });
}

UiScript& UiScript::Select(int id, int row)
{
    return AddControlStep("click row " + std::to_string(row) + " of " + std::to_string(id), [id, row](HWND target) {
        return WithControl(target, id, [&](HWND list) {
            POINT at;
            Refusal refusal = RowPoint(list, row, &at);
            return refusal.empty() ? Click(list, at) : refusal;
        });
    });
}

// Each row whose state differs is clicked with Ctrl held, which turns it
// over and leaves the others as they are.
UiScript& UiScript::SelectRows(int id, std::vector<int> rows)
{
    return AddControlStep("select rows of " + std::to_string(id), [id, rows](HWND target) {
        return WithControl(target, id, [&](HWND list) -> Refusal {
            const int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
            for (int row = 0; row < count; ++row) {
                const bool wanted = std::find(rows.begin(), rows.end(), row) != rows.end();
                if (wanted == IsRowSelected(list, row))
                    continue;
                POINT at;
                RowPoint(list, row, &at);
                Refusal refusal = Click(list, at, MK_CONTROL);
                if (!refusal.empty())
                    return refusal;
            }
            for (int row : rows) {
                if (row < 0 || row >= count || !IsRowSelected(list, row))
                    return "row " + std::to_string(row) + " could not be selected";
            }
            return "";
        });
    });
}

UiScript& UiScript::DoubleClick(int id, int row)
{
    return AddControlStep("double-click row " + std::to_string(row) + " of " + std::to_string(id),
                          [id, row](HWND target) {
                              return WithControl(target, id, [&](HWND list) {
                                  POINT at;
                                  Refusal refusal = RowPoint(list, row, &at);
                                  if (refusal.empty())
                                      refusal = Click(list, at);
                                  if (!refusal.empty())
                                      return refusal;
                                  const LPARAM where = MAKELPARAM(at.x, at.y);
                                  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
                                  SendMessageA(list, WM_LBUTTONUP, 0, where);
                                  return Refusal();
                              });
                          });
}

// A check box is clicked only when it is not in the state already; a radio
// button is clicked whatever its state, as a user may click a checked one.
// The button must end in the state asked for.
UiScript& UiScript::Tick(int id, bool checked)
{
    std::string what = std::string(checked ? "tick " : "clear ") + std::to_string(id);
    return AddControlStep(what, [id, checked](HWND target) {
        return WithControl(target, id, [&](HWND button) -> Refusal {
            auto state = [&] { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; };
            if (state() != checked || IsRadioButton(button))
                SendMessageA(button, BM_CLICK, 0, 0);
            return state() == checked ? "" : "the button did not take the state";
        });
    });
}

// The upper or lower arrow of a vertical up-down control clicked.
UiScript& UiScript::Arrow(int id, UiArrow arrow)
{
    const bool up = arrow == UiArrow::Up;
    return AddControlStep(std::string(up ? "up" : "down") + " arrow of " + std::to_string(id), [id, up](HWND target) {
        return WithControl(target, id, [&](HWND updown) {
            RECT area = {};
            GetClientRect(updown, &area);
            const int height = area.bottom - area.top;
            return Click(updown, { (area.left + area.right) / 2, area.top + (up ? height / 4 : height * 3 / 4) });
        });
    });
}

// The close box of the caption: the window must have one.
UiScript& UiScript::Close()
{
    return Add("close", [](HWND target) -> Refusal {
        const LONG style = GetWindowLongA(target, GWL_STYLE);
        if ((style & WS_CAPTION) != WS_CAPTION || !(style & WS_SYSMENU))
            return "the window has no close box";
        SendMessageA(target, WM_SYSCOMMAND, SC_CLOSE, 0);
        return "";
    });
}

UiScript& UiScript::Press(int id)
{
    return AddControlStep("press " + std::to_string(id), [id](HWND target) {
        return WithControl(target, id, [](HWND button) {
            SendMessageA(button, BM_CLICK, 0, 0);
            return Refusal();
        });
    });
}

UiScript& UiScript::Key(UINT key)
{
    return Add("key " + std::to_string(key), [key](HWND target) { return PressKey(target, key); });
}

UiScript& UiScript::Do(std::function<void(HWND)> step)
{
    return AddControlStep("do", [step](HWND target) {
        step(target);
        return Refusal();
    });
}

UiScript& UiScript::Page(int index)
{
    return Add("page " + std::to_string(index), [index](HWND sheet) -> Refusal {
        return SendMessageA(sheet, PSM_SETCURSEL, index, 0) ? "" : "no page " + std::to_string(index);
    });
}

// The sheet's own buttons, pressed as buttons: Apply only once a page has
// reported a change.
UiScript& UiScript::SheetButton(int button)
{
    const int kApplyButton = 0x3021;
    const int id = button == PSBTN_OK ? IDOK : button == PSBTN_CANCEL ? IDCANCEL : kApplyButton;
    return Add("sheet button " + std::to_string(button), [id](HWND sheet) {
        return WithControl(sheet, id, [](HWND control) {
            SendMessageA(control, BM_CLICK, 0, 0);
            return Refusal();
        });
    });
}

void PrintTo(const MenuItem& item, std::ostream* out)
{
    if (!item.id && item.text.empty()) {
        *out << "separator";
        return;
    }
    *out << item.id << " \"" << item.text << "\"" << (item.grayed ? " grayed" : "") << (item.checked ? " checked" : "");
}

UiMenu& UiMenu::Read(std::vector<MenuItem>* items)
{
    m_items = items;
    return *this;
}

UiMenu& UiMenu::Where(HMENU* menu, POINT* at)
{
    m_menu = menu;
    m_at = at;
    return *this;
}

UiMenu& UiMenu::Choose(UINT id)
{
    m_choose = true;
    m_id = id;
    return *this;
}

UiMenu& UiMenu::Dismiss()
{
    m_choose = false;
    return *this;
}

UiMenu& UiMenu::Do(std::function<void()> step)
{
    m_step = std::move(step);
    return *this;
}

UiDriver::UiDriver(DWORD timeoutMs) : m_timeoutMs(timeoutMs)
{
    m_outer = t_driver;
    t_driver = this;
    m_catcher.SetDialogHandler([this](HWND window) { OnDialog(window); });
    m_timer = SetTimer(nullptr, 0, kTickMs, TickProc);
}

UiDriver::~UiDriver()
{
    KillTimer(nullptr, m_timer);
    t_driver = m_outer;
    for (const auto& script : m_scripts)
        ADD_FAILURE() << "dialog \"" << script->m_caption << "\" was scripted but never opened";
    if (!m_menus.empty())
        ADD_FAILURE() << m_menus.size() << " popup menu(s) scripted but never opened";
}

UiScript& UiDriver::Dialog(const std::string& caption)
{
    m_scripts.push_back(std::unique_ptr<UiScript>(new UiScript(caption, false)));
    return *m_scripts.back();
}

UiScript& UiDriver::Sheet(const std::string& caption)
{
    m_scripts.push_back(std::unique_ptr<UiScript>(new UiScript(caption, true)));
    return *m_scripts.back();
}

UiMenu& UiDriver::Menu()
{
    m_menus.push_back(std::unique_ptr<UiMenu>(new UiMenu()));
    return *m_menus.back();
}

std::vector<CaughtBox> UiDriver::Boxes() const
{
    std::vector<CaughtBox> boxes;
    for (const CaughtBox& box : m_catcher.Boxes()) {
        if (box.isMessageBox)
            boxes.push_back(box);
    }
    return boxes;
}

void CALLBACK UiDriver::TickProc(HWND, UINT, UINT_PTR, DWORD)
{
    if (t_driver)
        t_driver->Tick();
}

// Called as the dialog has been initialised, before its modal loop runs:
// the script waits for the next tick.
void UiDriver::OnDialog(HWND window)
{
    auto caught = std::make_shared<Caught>();
    caught->window = window;
    caught->caption = Caption(window);
    caught->state = Caught::State::Closing;
    caught->deadline = GetTickCount() + m_timeoutMs;
    if (m_scripts.empty()) {
        ADD_FAILURE() << "dialog \"" << caught->caption << "\" opened but nobody scripted it";
    } else if (m_scripts.front()->m_caption != caught->caption) {
        ADD_FAILURE() << "dialog \"" << caught->caption << "\" opened where \"" << m_scripts.front()->m_caption
                      << "\" was scripted";
    } else if (m_scripts.front()->m_sheet != IsSheet(window)) {
        ADD_FAILURE() << "dialog \"" << caught->caption << "\" was scripted as a "
                      << (m_scripts.front()->m_sheet ? "sheet" : "dialog");
        m_scripts.pop_front();
    } else {
        caught->script = std::move(m_scripts.front());
        m_scripts.pop_front();
        caught->state = Caught::State::Pending;
    }
    m_caught.push_back(caught);
}

// Runs again inside the modal loops that scripts open, so it works on a
// copy of the list and marks a script as running before it runs it.
void UiDriver::Tick()
{
    TickMenu();
    std::vector<std::shared_ptr<Caught>> caught = m_caught;
    for (const auto& entry : caught) {
        if (entry->state == Caught::State::Pending && IsShown(entry->window, entry->Sheet()))
            RunScript(*entry);
        else if (entry->state != Caught::State::Running)
            Watch(*entry);
    }
    std::vector<std::shared_ptr<Caught>> open;
    for (const auto& entry : m_caught) {
        if (entry->state == Caught::State::Running || IsWindow(entry->window))
            open.push_back(entry);
    }
    m_caught.swap(open);
}

// Steps after the dialog has ended would act on a dialog the user no
// longer sees: they fail the test.
//
// The dialog is made the thread's active window first, as the user would
// be looking at it: under load another process may hold the foreground,
// and keyboard focus lives only in an active window.
void UiDriver::RunScript(Caught& caught)
{
    caught.state = Caught::State::Running;
    SetActiveWindow(caught.window);
    for (const UiScript::Step& step : caught.script->m_steps) {
        if (!IsShown(caught.window, caught.Sheet())) {
            ADD_FAILURE() << "dialog \"" << caught.caption << "\" closed before step: " << step.what;
            break;
        }
        if (!RunStep(caught, step)) {
            caught.state = Caught::State::Closing;
            return;
        }
    }
    caught.state = Caught::State::Ended;
    caught.deadline = GetTickCount() + m_timeoutMs;
}

// A step runs inside the timer of a modal loop: what it throws would
// unwind through the system's message dispatch and end the program, so it
// fails the test instead, as a step whose control is missing does.
bool UiDriver::RunStep(const Caught& caught, const UiScript::Step& step)
{
    std::string failure;
    try {
        const std::string refusal = step.run(caught.window);
        if (refusal.empty())
            return true;
        failure = "step failed: " + step.what + ": " + refusal;
    } catch (const std::exception& error) {
        failure = "step threw: " + step.what + ": " + error.what();
    } catch (...) {
        failure = "step threw: " + step.what;
    }
    ADD_FAILURE() << "dialog \"" << caught.caption << "\": " << failure;
    return false;
}

// Like a dialog's step, it runs inside the timer of a modal loop.
void UiDriver::RunMenuStep(const UiMenu& script)
{
    if (!script.m_step)
        return;
    try {
        script.m_step();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "popup menu step threw: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "popup menu step threw";
    }
}

// A scripted dialog gets the time-out to show up and, once its script has
// run, to close.
void UiDriver::Watch(Caught& caught)
{
    if (!IsWindow(caught.window))
        return;
    if (caught.state == Caught::State::Pending || caught.state == Caught::State::Ended) {
        if ((LONG)(GetTickCount() - caught.deadline) < 0)
            return;
        ADD_FAILURE() << "dialog \"" << caught.caption << "\" still open " << m_timeoutMs << " ms after "
                      << (caught.state == Caught::State::Pending ? "it opened, never shown" : "its script ended");
    }
    caught.state = Caught::State::Closing;
    ForceClose(caught.window);
}

// A menu up for the first time gets its script; one still up a time-out
// after its script ran is ended. Ended menus return 0.
void UiDriver::TickMenu()
{
    HWND window = MenuWindow();
    if (!window) {
        m_menuWindow = nullptr;
        return;
    }
    if (window == m_menuWindow) {
        if ((LONG)(GetTickCount() - m_menuDeadline) >= 0) {
            ADD_FAILURE() << "popup menu still up " << m_timeoutMs << " ms after its script ran";
            EndMenu();
        }
        return;
    }
    m_menuWindow = window;
    m_menuDeadline = GetTickCount() + m_timeoutMs;
    if (m_menus.empty()) {
        ADD_FAILURE() << "a popup menu opened but nobody scripted it";
        EndMenu();
        return;
    }
    std::unique_ptr<UiMenu> script = std::move(m_menus.front());
    m_menus.pop_front();
    RunMenu(window, *script);
}

void UiDriver::RunMenu(HWND window, const UiMenu& script)
{
    RunMenuStep(script);
    HMENU menu = (HMENU)SendMessageA(window, MN_GETHMENU, 0, 0);
    const std::vector<MenuItem> items = MenuItems(menu);
    if (script.m_items)
        *script.m_items = items;
    if (script.m_menu)
        *script.m_menu = menu;
    if (script.m_at) {
        RECT shown = {};
        GetWindowRect(window, &shown);
        *script.m_at = { shown.left, shown.top };
    }
    if (!script.m_choose) {
        EndMenu();
        return;
    }
    size_t position = 0;
    while (position < items.size() && items[position].id != script.m_id)
        ++position;
    if (position == items.size()) {
        ADD_FAILURE() << "popup menu holds no item " << script.m_id;
        EndMenu();
        return;
    }
    // The first Down selects the first item; the keyboard passes over
    // separators (not over grayed items).
    for (size_t i = 0; i <= position; ++i) {
        if (items[i].id != 0)
            PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    }
    PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
}
