// The UI driver's own rules, on dialogs built in memory: scripts drive a
// dialog's controls and end it, nested modal windows run inside a step,
// message boxes are recorded and answered, and every dialog nobody ends
// fails the test within its time-out instead of hanging it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtest/TestFailures.h"
#include "ui/DialogState.h"
#include "ui/UiDriver.h"

namespace {

const int kEdit = 100;
const int kList = 101;
const int kCheck = 102;
const int kArrows = 103;
const int kNested = 104;

// A dialog template in memory: an edit field, a list box of three rows, a
// check box, an up-down control and OK, Cancel and a button that opens
// nested windows.
class TestTemplate {
public:
    // A page of a property sheet is a child dialog, and its list takes
    // several rows.
    // The list's notification style and the dialog's frame can be left out.
    explicit TestTemplate(const std::string& caption, bool page = false, DWORD listNotify = LBS_NOTIFY,
                          DWORD frame = WS_CAPTION | WS_SYSMENU)
    {
        Header(caption, 6, page ? WS_CHILD | WS_DISABLED | WS_CAPTION : DS_MODALFRAME | WS_POPUP | frame);
        Item(0x0081, kEdit, WS_BORDER | ES_AUTOHSCROLL, 7, 7);
        Item(0x0083, kList, WS_BORDER | listNotify | (page ? LBS_EXTENDEDSEL : 0), 7, 25);
        Item(0x0080, kCheck, BS_AUTOCHECKBOX, 7, 80);
        ItemNamed(UPDOWN_CLASSW, kArrows, 0, 120, 25);
        Item(0x0080, IDOK, BS_DEFPUSHBUTTON, 7, 100);
        Item(0x0080, IDCANCEL, BS_PUSHBUTTON, 60, 100);
    }

    const DLGTEMPLATE* Get() const { return (const DLGTEMPLATE*)m_words.data(); }

private:
    void Word(WORD w) { m_words.push_back(w); }
    void Dword(DWORD d)
    {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const std::string& text)
    {
        for (char c : text)
            Word((WORD)(unsigned char)c);
        Word(0);
    }
    void Align()
    {
        if (m_words.size() % 2)
            Word(0);
    }
    void Header(const std::string& caption, WORD count, DWORD style)
    {
        Dword(style);
        Dword(0);
        Word(count + 1);
        Word(0), Word(0), Word(180), Word(130);
        Word(0), Word(0);
        Text(caption);
        ItemHeader(0x0080, kNested, BS_PUSHBUTTON, 113, 100);
        Text("Nested");
        Word(0);
    }
    void ItemHeader(WORD atom, int id, DWORD style, short x, short y)
    {
        Align();
        Dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style);
        Dword(0);
        Word(x), Word(y), Word(50), Word(12);
        Word((WORD)id);
        if (atom) {
            Word(0xFFFF);
            Word(atom);
        }
    }
    void Item(WORD atom, int id, DWORD style, short x, short y)
    {
        ItemHeader(atom, id, style, x, y);
        Word(0);
        Word(0);
    }
    void ItemNamed(const wchar_t* className, int id, DWORD style, short x, short y)
    {
        ItemHeader(0, id, style, x, y);
        for (const wchar_t* p = className; *p; ++p)
            Word(*p);
        Word(0);
        Word(0);
        Word(0);
    }

    std::vector<WORD> m_words;
};

// What the dialog saw, in order, and what its fields held at OK.
struct Seen {
    std::vector<std::string> events;
    std::string text;
    int row = -1;
    std::vector<int> rows;  // of a page's list, at PSN_APPLY
    bool applied = false;
    bool checked = false;
    int nestedResult = -1;
    const DLGTEMPLATE* nested = nullptr;
    int disabled = 0;  // a control disabled at start
    int hidden = 0;    // a control hidden at start
    int outside = 0;   // a control moved off the dialog at start
    int covered = 0;   // a control that another one, coverer, lies over
    int coverer = 0;
    const char* overlayClass = nullptr;  // a window over the whole dialog
    DWORD overlayStyle = 0;
};

// Where the control lies, in its dialog's client coordinates.
RECT PlaceOf(HWND dialog, int id)
{
    RECT place = {};
    GetWindowRect(GetDlgItem(dialog, id), &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The controls moved as the case asks, the covering window on top.
void Rearrange(HWND dialog, const Seen& start)
{
    if (start.outside) {
        RECT area = {};
        GetClientRect(dialog, &area);
        SetWindowPos(GetDlgItem(dialog, start.outside), nullptr, area.right + 10, area.bottom + 10, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
    if (start.covered) {
        const RECT place = PlaceOf(dialog, start.covered);
        SetWindowPos(GetDlgItem(dialog, start.coverer), HWND_TOP, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, 0);
    }
    if (start.overlayClass) {
        RECT area = {};
        GetClientRect(dialog, &area);
        HWND overlay = CreateWindowExA(0, start.overlayClass, "over", WS_CHILD | WS_VISIBLE | start.overlayStyle, 0, 0,
                                       area.right, area.bottom, dialog, nullptr, nullptr, nullptr);
        SetWindowPos(overlay, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

INT_PTR CALLBACK TestProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        for (const char* row : { "zero", "one", "two" })
            SendDlgItemMessageA(dialog, kList, LB_ADDSTRING, 0, (LPARAM)row);
        const Seen* start = (const Seen*)lParam;
        if (start->disabled)
            EnableWindow(GetDlgItem(dialog, start->disabled), FALSE);
        if (start->hidden)
            ShowWindow(GetDlgItem(dialog, start->hidden), SW_HIDE);
        Rearrange(dialog, *start);
        return TRUE;
    }
    Seen* seen = (Seen*)GetWindowLongPtrA(dialog, DWLP_USER);
    if (!seen)
        return FALSE;
    if (message == WM_NOTIFY) {
        const NMUPDOWN* change = (const NMUPDOWN*)lParam;
        if (change->hdr.code == UDN_DELTAPOS)
            seen->events.push_back("arrow " + std::to_string(change->iDelta));
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (id == kList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        int row = (int)SendDlgItemMessageA(dialog, kList, LB_GETCURSEL, 0, 0);
        seen->events.push_back((code == LBN_SELCHANGE ? "select " : "double-click ") + std::to_string(row));
    } else if (id == kCheck && code == BN_CLICKED) {
        seen->events.push_back(IsDlgButtonChecked(dialog, kCheck) ? "ticked" : "cleared");
    } else if (id == kNested) {
        seen->events.push_back("box " + std::to_string(MessageBoxA(dialog, "Go on?", "Nested", MB_YESNO)));
        Seen inner;
        seen->nestedResult = (int)DialogBoxIndirectParamA(nullptr, seen->nested, dialog, TestProc, (LPARAM)&inner);
        seen->events.push_back("nested " + std::to_string(seen->nestedResult));
    } else if (id == IDOK) {
        char text[64] = "";
        GetDlgItemTextA(dialog, kEdit, text, sizeof text);
        seen->text = text;
        seen->row = (int)SendDlgItemMessageA(dialog, kList, LB_GETCURSEL, 0, 0);
        seen->checked = IsDlgButtonChecked(dialog, kCheck) == BST_CHECKED;
        EndDialog(dialog, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
    return TRUE;
}

// A sheet page: the Seen comes with the page description; PSN_APPLY
// records the page's edit text and selected rows.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(page, DWLP_USER, ((const PROPSHEETPAGEA*)lParam)->lParam);
        for (const char* row : { "zero", "one", "two" })
            SendDlgItemMessageA(page, kList, LB_ADDSTRING, 0, (LPARAM)row);
        return TRUE;
    }
    Seen* seen = (Seen*)GetWindowLongPtrA(page, DWLP_USER);
    if (!seen || message != WM_NOTIFY || ((const NMHDR*)lParam)->code != (UINT)PSN_APPLY)
        return FALSE;
    char text[64] = "";
    GetDlgItemTextA(page, kEdit, text, sizeof text);
    seen->text = text;
    int rows[8];
    int count = (int)SendDlgItemMessageA(page, kList, LB_GETSELITEMS, 8, (LPARAM)rows);
    seen->rows.assign(rows, rows + (count > 0 ? count : 0));
    seen->applied = true;
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}

// A sheet captioned "Sheet" of the two pages.
void ShowSheet(const TestTemplate& first, Seen& firstSeen, const TestTemplate& second, Seen& secondSeen)
{
    PROPSHEETPAGEA pages[2] = {};
    const TestTemplate* templates[] = { &first, &second };
    Seen* seen[] = { &firstSeen, &secondSeen };
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_DLGINDIRECT;
        pages[i].pResource = templates[i]->Get();
        pages[i].pfnDlgProc = PageProc;
        pages[i].lParam = (LPARAM)seen[i];
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.pszCaption = "Sheet";
    header.nPages = 2;
    header.ppsp = pages;
    PropertySheetA(&header);
}

INT_PTR Show(const TestTemplate& dialog, Seen& seen)
{
    INITCOMMONCONTROLSEX controls = { sizeof controls, ICC_UPDOWN_CLASS };
    InitCommonControlsEx(&controls);
    return DialogBoxIndirectParamA(nullptr, dialog.Get(), nullptr, TestProc, (LPARAM)&seen);
}

}  // namespace

TEST(UiDriver, ScriptDrivesTheControlsAndEndsWithOk)
{
    TestTemplate form("Form");
    Seen seen;
    UiDriver ui;
    ui.Dialog("Form")
        .SetText(kEdit, "typed text")
        .Select(kList, 2)
        .Tick(kCheck, true)
        .Arrow(kArrows, UiArrow::Up)
        .DoubleClick(kList, 1)
        .Do([](HWND dialog) { EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK))); })
        .Press(IDOK);

    EXPECT_EQ(IDOK, Show(form, seen));

    EXPECT_EQ((std::vector<std::string>{ "select 2", "ticked", "arrow -1", "select 1", "double-click 1" }),
              seen.events);
    EXPECT_EQ("typed text", seen.text);
    EXPECT_EQ(1, seen.row);
    EXPECT_TRUE(seen.checked);
    EXPECT_EQ(0u, ui.Pending());
}

TEST(UiDriver, CancelEndsWithoutOk)
{
    TestTemplate form("Form");
    Seen seen;
    UiDriver ui;
    ui.Dialog("Form").SetText(kEdit, "dropped").Press(IDCANCEL);

    EXPECT_EQ(IDCANCEL, Show(form, seen));
    EXPECT_EQ("", seen.text);
    EXPECT_TRUE(ui.Boxes().empty());
}

// A step returns once the modal windows it opened have closed, so the
// outer script goes on after the nested dialog's script has run.
TEST(UiDriver, NestedBoxAndDialogRunInsideTheStep)
{
    TestTemplate outer("Outer");
    TestTemplate inner("Inner");
    Seen seen;
    seen.nested = inner.Get();
    UiDriver ui;
    ui.AnswerBoxes({ IDNO });
    ui.Dialog("Outer").Press(kNested).Do([&](HWND) { EXPECT_EQ(IDOK, seen.nestedResult); }).Press(IDCANCEL);
    ui.Dialog("Inner").Press(IDOK);

    EXPECT_EQ(IDCANCEL, Show(outer, seen));
    EXPECT_EQ((std::vector<std::string>{ "box 7", "nested 1" }), seen.events);
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("Go on?", ui.Boxes()[0].text);
    EXPECT_EQ("Nested", ui.Boxes()[0].caption);
    EXPECT_EQ("Yes|No", ui.Boxes()[0].buttons);
}

// Steps act on the current page; OK applies the pages that were made,
// and only those.
TEST(UiDriver, SheetScriptsSwitchPagesAndPressTheSheetsButtons)
{
    static const struct {
        const char* name;
        bool secondPage;
        int button;
        bool applied;
    } cases[] = {
        { "both pages, OK", true, PSBTN_OK, true },
        { "first page only, OK", false, PSBTN_OK, true },
        { "both pages, Cancel", true, PSBTN_CANCEL, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTemplate first("First", true);
        TestTemplate second("Second", true);
        Seen firstSeen, secondSeen;
        UiDriver ui;
        UiScript& script = ui.Sheet("Sheet").SetText(kEdit, "on the first");
        if (c.secondPage) {
            script.Page(1).SelectRows(kList, { 0, 2 }).Do([](HWND page) {
                EXPECT_EQ((std::vector<int>{ 0, 2 }), SelectedRows(page, kList));
            });
        }
        script.SheetButton(c.button);

        ShowSheet(first, firstSeen, second, secondSeen);

        EXPECT_EQ(c.applied, firstSeen.applied);
        EXPECT_EQ(c.applied ? "on the first" : "", firstSeen.text);
        EXPECT_EQ(c.applied && c.secondPage, secondSeen.applied);
        EXPECT_EQ(c.applied && c.secondPage ? (std::vector<int>{ 0, 2 }) : (std::vector<int>{}), secondSeen.rows);
    }
}

TEST(UiDriver, MessageBoxIsRecordedAndAnswered)
{
    UiDriver ui;
    ui.AnswerBoxes({ IDNO, IDYES });

    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "First?", "Notice", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(IDYES, MessageBoxA(nullptr, "Second?", "Notice", MB_YESNO));
    EXPECT_EQ(IDOK, MessageBoxA(nullptr, "Third", "Other", MB_OK));

    std::vector<CaughtBox> boxes = ui.Boxes();
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ("First?", boxes[0].text);
    EXPECT_EQ("Notice", boxes[0].caption);
    EXPECT_EQ((UINT)MB_ICONWARNING, boxes[0].icon);
    EXPECT_EQ(IDNO, boxes[0].defaultButton);
    EXPECT_EQ("Third", boxes[2].text);
    EXPECT_EQ("OK", boxes[2].buttons);
}

// Thrown inside the modal loop's timer, it would unwind through the
// system's message dispatch.
void ThrowingStep(HWND)
{
    throw std::runtime_error("no such row");
}

// The rules that keep a test from hanging, or from passing by steps that
// acted on a dialog already ended: each case fails the test and the dialog
// still closes, well within the test's own time-out.
TEST(UiDriver, DialogsNobodyEndsFailTheTestAndAreClosed)
{
    static const struct {
        const char* name;
        std::function<void(UiDriver&)> script;
        INT_PTR result;
        std::vector<std::string> failures;
    } cases[] = {
        { "unscripted", [](UiDriver&) {}, 0, { "dialog \"Form\" opened but nobody scripted it" } },
        { "other caption", [](UiDriver& ui) { ui.Dialog("Another").Press(IDOK); }, 0,
          { "dialog \"Form\" opened where \"Another\" was scripted",
            "dialog \"Another\" was scripted but never opened" } },
        { "left open", [](UiDriver& ui) { ui.Dialog("Form").SetText(kEdit, "x"); }, 0,
          { "dialog \"Form\" still open 300 ms after its script ended" } },
        { "missing control", [](UiDriver& ui) { ui.Dialog("Form").Press(999).Press(IDOK); }, 0,
          { "dialog \"Form\": step failed: press 999: no control 999" } },
        { "steps after the end", [](UiDriver& ui) { ui.Dialog("Form").Press(IDCANCEL).SetText(kEdit, "late"); },
          IDCANCEL, { "dialog \"Form\" closed before step: type into 100" } },
        { "a sheet where a dialog was scripted", [](UiDriver& ui) { ui.Sheet("Form").Press(IDOK); }, 0,
          { "dialog \"Form\" was scripted as a sheet" } },
        { "a step that throws", [](UiDriver& ui) { ui.Dialog("Form").Do(ThrowingStep).SetText(kEdit, "x"); }, 0,
          { "dialog \"Form\": step threw: do: no such row" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTemplate form("Form");
        Seen seen;
        INT_PTR result = -1;
        DWORD start = GetTickCount();
        std::vector<std::string> failures = FailuresOf([&] {
            UiDriver ui(300);
            c.script(ui);
            result = Show(form, seen);
        });
        EXPECT_EQ(c.failures, failures);
        EXPECT_EQ(c.result, result);
        EXPECT_LT(GetTickCount() - start, 5000u);
        EXPECT_EQ("", seen.text);
    }
}

// The failures a script of the dialog "Form" adds (the dialog closed for
// the test after 300 ms), and the result the dialog ended with.
std::vector<std::string> FailuresOfScript(const TestTemplate& form, Seen& seen,
                                          const std::function<void(UiScript&)>& script, INT_PTR* result)
{
    return FailuresOf([&] {
        UiDriver ui(300);
        script(ui.Dialog("Form"));
        *result = Show(form, seen);
    });
}

// The driver does only what a user could: a control that is hidden or
// disabled, or a close box the window lacks, fails the step, and the
// dialog is closed for the test.
TEST(UiDriver, StepsOnWhatTheUserCannotReachFail)
{
    static const struct {
        const char* name;
        int disabled;
        int hidden;
        DWORD frame;
        std::function<void(UiScript&)> script;
        std::string failure;
    } cases[] = {
        { "disabled button", IDOK, 0, WS_CAPTION | WS_SYSMENU, [](UiScript& s) { s.Press(IDOK); },
          "dialog \"Form\": step failed: press 1: control 1 is disabled" },
        { "hidden button", 0, IDCANCEL, WS_CAPTION | WS_SYSMENU, [](UiScript& s) { s.Press(IDCANCEL); },
          "dialog \"Form\": step failed: press 2: control 2 is hidden" },
        { "disabled list", kList, 0, WS_CAPTION | WS_SYSMENU, [](UiScript& s) { s.Select(kList, 1); },
          "dialog \"Form\": step failed: click row 1 of 101: control 101 is disabled" },
        { "row not there", 0, 0, WS_CAPTION | WS_SYSMENU, [](UiScript& s) { s.Select(kList, 3); },
          "dialog \"Form\": step failed: click row 3 of 101: no row 3" },
        { "disabled arrows", kArrows, 0, WS_CAPTION | WS_SYSMENU, [](UiScript& s) { s.Arrow(kArrows, UiArrow::Up); },
          "dialog \"Form\": step failed: up arrow of 103: control 103 is disabled" },
        { "hidden edit", 0, kEdit, WS_CAPTION | WS_SYSMENU, [](UiScript& s) { s.SetText(kEdit, "x"); },
          "dialog \"Form\": step failed: type into 100: control 100 is hidden" },
        { "no close box", 0, 0, WS_CAPTION, [](UiScript& s) { s.Close(); },
          "dialog \"Form\": step failed: close: the window has no close box" },
        { "no caption", 0, 0, WS_SYSMENU, [](UiScript& s) { s.Close(); },
          "dialog \"Form\": step failed: close: the window has no close box" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTemplate form("Form", false, LBS_NOTIFY, c.frame);
        Seen seen;
        seen.disabled = c.disabled;
        seen.hidden = c.hidden;
        INT_PTR result = -1;
        std::vector<std::string> failures = FailuresOfScript(form, seen, c.script, &result);
        EXPECT_EQ(std::vector<std::string>{ c.failure }, failures);
        EXPECT_EQ(0, result);
        EXPECT_TRUE(seen.events.empty());
    }
}

// A click reaches what lies inside the dialog and on top there: a control
// moved off the dialog or lying under another one fails the step (and the
// dialog is closed for the test); a group box or a plain text over it lets
// the click pass, as it lets the mouse's.
TEST(UiDriver, ClicksReachOnlyWhatLiesInsideTheDialogAndOnTop)
{
    static const struct {
        const char* name;
        int outside;
        int covered;
        int coverer;
        const char* overlayClass;
        DWORD overlayStyle;
        std::function<void(UiScript&)> script;
        std::string failure;  // "" when the step acts
    } cases[] = {
        { "button off the dialog", IDOK, 0, 0, nullptr, 0, [](UiScript& s) { s.Press(IDOK); },
          "dialog \"Form\": step failed: press 1: control 1 lies outside its window" },
        { "check box off the dialog", kCheck, 0, 0, nullptr, 0, [](UiScript& s) { s.Tick(kCheck, true); },
          "dialog \"Form\": step failed: tick 102: control 102 lies outside its window" },
        { "button under a check box", 0, IDOK, kCheck, nullptr, 0, [](UiScript& s) { s.Press(IDOK); },
          "dialog \"Form\": step failed: press 1: control 1 is covered by control 102" },
        { "list under an edit field", 0, kList, kEdit, nullptr, 0, [](UiScript& s) { s.Select(kList, 1); },
          "dialog \"Form\": step failed: click row 1 of 101: control 101 is covered by control 100" },
        { "arrows under a button", 0, kArrows, kNested, nullptr, 0,
          [](UiScript& s) { s.Arrow(kArrows, UiArrow::Down); },
          "dialog \"Form\": step failed: down arrow of 103: control 103 is covered by control 104" },
        { "group box over all", 0, 0, 0, "Button", BS_GROUPBOX, [](UiScript& s) { s.Press(IDOK); }, "" },
        { "plain text over all", 0, 0, 0, "Static", SS_LEFT, [](UiScript& s) { s.Press(IDOK); }, "" },
        { "clickable text over all", 0, 0, 0, "Static", SS_LEFT | SS_NOTIFY, [](UiScript& s) { s.Press(IDOK); },
          "dialog \"Form\": step failed: press 1: control 1 is covered by control 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTemplate form("Form");
        Seen seen;
        seen.outside = c.outside;
        seen.covered = c.covered;
        seen.coverer = c.coverer;
        seen.overlayClass = c.overlayClass;
        seen.overlayStyle = c.overlayStyle;
        INT_PTR result = -1;
        std::vector<std::string> failures = FailuresOfScript(form, seen, c.script, &result);
        const bool refused = !c.failure.empty();
        EXPECT_EQ(refused ? std::vector<std::string>{ c.failure } : std::vector<std::string>{}, failures);
        EXPECT_EQ(refused ? 0 : IDOK, result);
        EXPECT_TRUE(seen.events.empty());
    }
}

// Notifications come from the controls: a list without LBS_NOTIFY tells
// its dialog nothing of a click, and the arrows give the deltas of their
// own range (the default range counts down: the up arrow gives -1).
TEST(UiDriver, NotificationsComeFromTheControlsThemselves)
{
    static const struct {
        const char* name;
        DWORD listNotify;
        std::vector<std::string> events;
    } cases[] = {
        { "notifying list", LBS_NOTIFY, { "select 2", "arrow -1", "arrow 1", "select 0", "double-click 0" } },
        { "silent list", 0, { "arrow -1", "arrow 1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTemplate form("Form", false, c.listNotify);
        Seen seen;
        UiDriver ui;
        ui.Dialog("Form")
            .Select(kList, 2)
            .Arrow(kArrows, UiArrow::Up)
            .Arrow(kArrows, UiArrow::Down)
            .DoubleClick(kList, 0)
            .Press(IDOK);
        EXPECT_EQ(IDOK, Show(form, seen));
        EXPECT_EQ(c.events, seen.events);
        EXPECT_EQ(0, seen.row) << "the clicks did not select in the list itself";
    }
}

// Keys go through the dialog manager: Return presses the default button,
// Escape cancels, Tab moves the focus to the next control that takes it;
// typed text keeps to the field's limit.
TEST(UiDriver, KeysAndTypingActAsTheKeyboardDoes)
{
    static const struct {
        const char* name;
        std::vector<UINT> keys;
        INT_PTR result;
    } cases[] = {
        { "Tab to the field, Return", { VK_TAB, VK_RETURN }, IDOK },
        { "Escape", { VK_ESCAPE }, IDCANCEL },
        { "Tab to Cancel, Return", { VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_RETURN }, IDCANCEL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTemplate form("Form");
        Seen seen;
        UiDriver ui;
        UiScript& script = ui.Dialog("Form")
                               .Do([](HWND dialog) {
                                   SendDlgItemMessageA(dialog, kEdit, EM_LIMITTEXT, 4, 0);
                                   EXPECT_EQ(GetDlgItem(dialog, kNested), GetFocus());
                               })
                               .SetText(kEdit, "typed text");
        for (UINT key : c.keys)
            script.Key(key);
        EXPECT_EQ(c.result, Show(form, seen));
        EXPECT_EQ(c.result == IDOK ? "type" : "", seen.text);
    }
}

TEST(UiDriver, ScriptNeverUsedFailsTheTest)
{
    std::vector<std::string> failures = FailuresOf([] {
        UiDriver ui;
        ui.Dialog("Never shown").Press(IDOK);
    });
    EXPECT_EQ((std::vector<std::string>{ "dialog \"Never shown\" was scripted but never opened" }), failures);
}

TEST(UiDriver, SheetStepsLeftAfterItsEndFailTheTest)
{
    TestTemplate first("First", true);
    TestTemplate second("Second", true);
    Seen firstSeen, secondSeen;
    std::vector<std::string> failures = FailuresOf([&] {
        UiDriver ui;
        ui.Sheet("Sheet").SheetButton(PSBTN_OK).SetText(kEdit, "late");
        ShowSheet(first, firstSeen, second, secondSeen);
    });
    EXPECT_EQ((std::vector<std::string>{ "dialog \"Sheet\" closed before step: type into 100" }), failures);
    EXPECT_TRUE(firstSeen.applied);
    EXPECT_EQ("", firstSeen.text);
}

// A menu as the bar builds them: separators between groups and a grayed
// item. Every item that can be chosen is, wherever it stands.
TEST(UiDriver, MenuChoiceReachesItemsPastSeparators)
{
    HWND owner = CreateWindowExA(0, "STATIC", "menu owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, owner);
    const struct {
        UINT id;
        const char* text;
        UINT flags;
    } items[] = {
        { 1, "First", MF_STRING }, { 0, nullptr, MF_SEPARATOR }, { 2, "Second", MF_STRING },
        { 3, "Grayed", MF_STRING | MF_GRAYED }, { 0, nullptr, MF_SEPARATOR }, { 0, nullptr, MF_SEPARATOR },
        { 4, "Last", MF_STRING },
    };
    for (UINT chosen : { 1u, 2u, 4u }) {
        SCOPED_TRACE(chosen);
        HMENU menu = CreatePopupMenu();
        for (const auto& item : items)
            AppendMenuA(menu, item.flags, item.id, item.text);
        UiDriver ui;
        std::vector<MenuItem> shown;
        ui.Menu().Read(&shown).Choose(chosen);
        EXPECT_EQ(static_cast<BOOL>(chosen),
                  TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, 0, owner, NULL));
        EXPECT_EQ(7u, shown.size());
        DestroyMenu(menu);
    }
    DestroyWindow(owner);
}
