// Drives the modal user interface that code under test opens on the
// calling thread, headless: dialogs, property sheets and message boxes.
//
//     UiDriver ui;
//     ui.Dialog("Add Web Site").SetText(1003, "http://a.example").Press(IDOK);
//     ui.AnswerBoxes({ IDNO });
//     ... call the code that opens them ...
//     EXPECT_EQ(1u, ui.Boxes().size());
//
// Dialogs and sheets must open in the order they were scripted, each with
// the caption given. A script runs once its dialog's modal loop has shown
// it (from a thread timer, which fires inside every modal loop); its steps
// run in order, and a step that opens another modal window returns when
// that window has closed, so a script reads as what the user does. A step
// left when the dialog has ended fails the test, and so does a step that
// throws. Nothing can hang a test: a dialog nobody scripted, one with
// another caption than scripted, and one still open a time-out after its
// script ended fail the test and are closed; a script whose dialog never
// opened fails the test when the driver goes.
//
// Message boxes go through the thread's MsgBoxCatcher: recorded (text,
// caption, icon, buttons) and answered with the scripted buttons, then with
// the default answer.
//
// Popup menus (TrackPopupMenu) are scripted apart, in the order they open:
//
//     std::vector<MenuItem> items;
//     ui.Menu().Read(&items).Choose(12);   // or .Dismiss()
//     ... call the code that tracks the menu ...
//     EXPECT_EQ(MenuItem::Item(12, "Add to Homepage Collection"), items[3]);
//
// What happens while the user looks at the menu (a page completing in the
// browser) is a step run inside the menu's loop, before anything is read
// or chosen: ui.Menu().Do([&] { ... }).Choose(12).
//
// A menu is found by polling for the thread's menu window; its items are
// read from the menu it tracks, an item is chosen with the keyboard (arrow
// keys, then Return) and a menu is dismissed with EndMenu. A menu nobody
// scripted fails the test and is ended; so does one still up a time-out
// after its script ran (a grayed item chosen ends the menu with 0).
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "system/MsgBoxCatcher.h"

// The two arrows of a vertical up-down control.
enum class UiArrow { Up, Down };

// Every step acts as the user would, on controls the user can reach: a
// control that is missing, hidden or disabled fails the step, and so does
// one whose middle (or the row or arrow clicked) lies outside its window or
// under a sibling that takes the click (group boxes and plain texts let it
// pass), on a page as in a dialog. Notifications
// come from the controls themselves (a click makes a list box send
// LBN_SELCHANGE only when it has LBS_NOTIFY), so a script shows what the
// dialog really offers.
class UiScript {
public:
    // Text typed into an edit field, replacing what it held: the field's
    // own limit (EM_LIMITTEXT) and styles apply.
    UiScript& SetText(int id, const std::string& text);
    // A click on one row of a list box.
    UiScript& Select(int id, int row);
    // Exactly these rows of a multiple-selection list box selected, with
    // Ctrl held on each row that changes.
    UiScript& SelectRows(int id, std::vector<int> rows);
    // A double click on a row.
    UiScript& DoubleClick(int id, int row);
    // A check box or radio button clicked into the given state (a check
    // box already in it is left alone); the step fails when the button does
    // not end in that state.
    UiScript& Tick(int id, bool checked);
    // A click on one arrow of an up-down control.
    UiScript& Arrow(int id, UiArrow arrow);
    // A button clicked.
    UiScript& Press(int id);
    // A key pressed while the window has the keyboard focus: it goes through
    // the dialog manager as in the modal loop (VK_TAB, VK_RETURN,
    // VK_ESCAPE, arrow keys).
    UiScript& Key(UINT key);
    // The close box of the caption; fails for a window without one.
    UiScript& Close();
    // Anything else, with the dialog (or the sheet's current page): read
    // controls, check what is shown.
    UiScript& Do(std::function<void(HWND)> step);

    // Property sheets only: show page index (PSM_SETCURSEL, which creates it
    // when new) and press a sheet button (PSBTN_OK, PSBTN_APPLYNOW,
    // PSBTN_CANCEL: the sheet's own button, which must be enabled). The
    // other steps act on the current page.
    UiScript& Page(int index);
    UiScript& SheetButton(int button);

private:
    friend class UiDriver;
    struct Step {
        std::string what;
        std::function<std::string(HWND)> run;  // "" when done, else why not
    };

    UiScript(std::string caption, bool sheet) : m_caption(std::move(caption)), m_sheet(sheet) {}
    UiScript& Add(std::string what, std::function<std::string(HWND)> run);
    UiScript& AddToSheet(std::string what, std::function<std::string(HWND)> run);
    // On the dialog, or on the sheet's current page.
    UiScript& AddControlStep(std::string what, std::function<std::string(HWND)> run);

    std::string m_caption;
    bool m_sheet;
    std::vector<Step> m_steps;
};

// One item of a popup menu as it was shown.
struct MenuItem {
    UINT id = 0;          // 0 for a separator
    std::string text;
    bool grayed = false;
    bool checked = false;

    static MenuItem Item(UINT id, const std::string& text, bool grayed = false, bool checked = false)
    {
        MenuItem item;
        item.id = id;
        item.text = text;
        item.grayed = grayed;
        item.checked = checked;
        return item;
    }
    static MenuItem Separator() { return MenuItem(); }
    bool operator==(const MenuItem& other) const
    {
        return id == other.id && text == other.text && grayed == other.grayed && checked == other.checked;
    }
};
void PrintTo(const MenuItem& item, std::ostream* out);

class UiMenu {
public:
    // The items as shown, copied into *items while the menu is up.
    UiMenu& Read(std::vector<MenuItem>* items);
    // The menu's handle and the screen point its window showed at.
    UiMenu& Where(HMENU* menu, POINT* at);
    // The item with this id, chosen with the keyboard; an id the menu does
    // not hold fails the test and dismisses the menu.
    UiMenu& Choose(UINT id);
    // The menu ended without a choice.
    UiMenu& Dismiss();
    // Anything else, run once inside the menu's loop when the menu is up,
    // before it is read or chosen from.
    UiMenu& Do(std::function<void()> step);

private:
    friend class UiDriver;
    UiMenu() = default;

    std::vector<MenuItem>* m_items = nullptr;
    HMENU* m_menu = nullptr;
    POINT* m_at = nullptr;
    std::function<void()> m_step;
    bool m_choose = false;
    UINT m_id = 0;
};

class UiDriver {
public:
    static const DWORD kDefaultTimeoutMs = 5000;

    explicit UiDriver(DWORD timeoutMs = kDefaultTimeoutMs);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // The script of the next dialog or sheet to open, which must carry this
    // caption.
    UiScript& Dialog(const std::string& caption);
    UiScript& Sheet(const std::string& caption);
    // The script of the next popup menu to open.
    UiMenu& Menu();

    // Buttons for the next message boxes, one each, in order; after them
    // boxes get the default answer (IDOK unless set).
    void AnswerBoxes(std::vector<int> buttons) { m_catcher.QueueButtons(std::move(buttons)); }
    void SetDefaultAnswer(int button) { m_catcher.SetButton(button); }
    void WhileNextBoxIsUp(std::function<void()> action) { m_catcher.WhileNextBoxIsUp(std::move(action)); }
    // The message boxes shown so far, in order.
    std::vector<CaughtBox> Boxes() const;
    void ClearBoxes() { m_catcher.Clear(); }

    // Scripted dialogs that have not opened yet.
    size_t Pending() const { return m_scripts.size(); }
    // Scripted menus that have not opened yet.
    size_t PendingMenus() const { return m_menus.size(); }

private:
    struct Caught;

    static void CALLBACK TickProc(HWND, UINT, UINT_PTR, DWORD);
    void OnDialog(HWND window);
    void Tick();
    void RunScript(Caught& caught);
    bool RunStep(const Caught& caught, const UiScript::Step& step);
    void Watch(Caught& caught);
    void TickMenu();
    void RunMenu(HWND window, const UiMenu& script);
    static void RunMenuStep(const UiMenu& script);

    DWORD m_timeoutMs;
    MsgBoxCatcher m_catcher;
    UINT_PTR m_timer = 0;
    UiDriver* m_outer = nullptr;
    std::deque<std::unique_ptr<UiScript>> m_scripts;
    std::vector<std::shared_ptr<Caught>> m_caught;
    std::deque<std::unique_ptr<UiMenu>> m_menus;
    // The menu window a script ran on, and when it must be gone.
    HWND m_menuWindow = nullptr;
    DWORD m_menuDeadline = 0;
};
