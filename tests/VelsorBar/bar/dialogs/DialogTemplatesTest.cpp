// Every dialog template of the bar and of the setup guard, as the dialog
// manager makes it: each control's id, class, the style bits its use
// depends on and its text, the window's own caption and frame, and that
// every text fits its control in the dialog's font. Nothing else is in a
// template: a control the table does not list fails it too. Every control
// lies inside its dialog and on no other (group boxes hold theirs), and
// Tab goes through the controls in the order of the product's tables.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/ModalDialog.h"
#include "install/InstallFolder.h"
#include "kit/UniqueHandle.h"
#include "res/DialogIds.h"
#include "res/PatchProgressIds.h"
#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"
#include "system/TestSettings.h"

namespace {

// The setup guard's template and its logo control.
const int kGuardTemplate = 101;
const int kGuardLogo = 1000;

// Rows with this id match controls whose GetDlgCtrlID is -1, and ControlOf then narrows them by
// text and class.
const int kNoId = -1;
// The row that describes the dialog window itself.
const int kWindow = 0;

// The frame bits expected of a modal dialog; each dialog's row adds its centring bit to these.
const DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Only frame bits are compared, so other styles a template sets are free. With WS_CHILD in the
// mask, a page's row fails if its template is a popup, and a dialog's row fails if its template is
// a child.
const DWORD kFrameMask = kModal | DS_CENTERMOUSE | DS_CENTER | WS_CHILD;
// A property page: a child with a caption, and none of the modal frame, popup or system-menu bits.
const DWORD kPage = WS_CHILD | WS_CAPTION;

// For buttons, the type and the tab and group flags, e.g. OK must mask to exactly BS_DEFPUSHBUTTON
// | WS_TABSTOP, with WS_GROUP clear.
const DWORD kButtonMask = BS_TYPEMASK | WS_TABSTOP | WS_GROUP;
// Selection and sorting modes are compared, so a list that sorts fails a NOTIFY_LIST row, whose
// bits leave LBS_SORT clear.
const DWORD kListMask = LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_MULTIPLESEL | LBS_SORT | WS_TABSTOP;
const DWORD kEditMask = ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_READONLY | ES_NUMBER | WS_TABSTOP;
// UDS_HORZ is in the mask and in no row's bits, so the arrows must be vertical.
const DWORD kArrowsMask = UDS_HORZ | UDS_ARROWKEYS | WS_TABSTOP;
// SS_TYPEMASK covers the static's kind, so LABEL's SS_LEFT rejects centred text, right-aligned
// text and bitmaps.
const DWORD kStaticMask = SS_TYPEMASK | SS_CENTERIMAGE | SS_REALSIZEIMAGE;

// One expectation for a template's window or one of its controls. A template's rows must be
// contiguous, because CheckTemplates groups them by runs of equal templateId.
struct Row {
    int templateId;
    int id;  // kWindow: the dialog itself; kNoId: a control without an id, found by its text
    // Compared with GetClassNameA's answer, and also used to match controls that have no id.
    const char* className;
    DWORD mask;
    DWORD bits;  // style & mask must be exactly these
    const char* text;  // nullptr: any text
};

// Class names as GetClassNameA reports them; #32770 is the system dialog class, which both dialogs
// and property pages get from CreateDialogParamA.
const char kButton[] = "Button";
const char kStatic[] = "Static";
const char kEdit[] = "Edit";
const char kList[] = "ListBox";
const char kUpDown[] = "msctls_updown32";
const char kDialog[] = "#32770";
const char kProgress[] = "msctls_progress32";

// Expands to two rows, so it can only stand inside a Row array; OK must be the default push button
// and Cancel a plain one, both tab stops.
#define OK_CANCEL(t)                                                                       \
    { t, IDOK, kButton, kButtonMask, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK" },                \
    { t, IDCANCEL, kButton, kButtonMask, BS_PUSHBUTTON | WS_TABSTOP, "Cancel" }
#define PUSH(t, id, text) { t, id, kButton, kButtonMask, BS_PUSHBUTTON | WS_TABSTOP, text }
// LABEL and GROUP rows have no id and are found by text; a nullptr text claims the first unclaimed
// id-less control of the class. Within a template, such rows must therefore come after the
// fixed-text rows of the same class, or they claim a control those rows need.
#define LABEL(t, text) { t, kNoId, kStatic, kStaticMask, SS_LEFT, text }
// Only the type is compared for a group box, so its tab and group flags are free.
#define GROUP(t, text) { t, kNoId, kButton, BS_TYPEMASK, BS_GROUPBOX, text }
#define NOTIFY_LIST(t, id) { t, id, kList, kListMask, LBS_NOTIFY | WS_TABSTOP, nullptr }
// LBS_MULTIPLESEL is in the mask, so extended selection is required and plain multiple selection
// rejected.
#define MULTI_LIST(t, id) { t, id, kList, kListMask, LBS_NOTIFY | LBS_EXTENDEDSEL | WS_TABSTOP, nullptr }
// A single-line, horizontally scrolling, editable field: the multiline, read-only and number-only
// bits must all be clear.
#define LINE_EDIT(t, id) { t, id, kEdit, kEditMask, ES_AUTOHSCROLL | WS_TABSTOP, nullptr }
#define ARROWS(t, id) { t, id, kUpDown, kArrowsMask, UDS_ARROWKEYS | WS_TABSTOP, nullptr }
// WS_GROUP is on every radio row, so each radio starts its own group; the non-auto BS_RADIOBUTTON
// type is required.
#define RADIO(t, id, text) { t, id, kButton, kButtonMask, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, text }

const Row kBarRows[] = {
    { IDD_SAVED_SEARCH, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Dialog" },
    LABEL(IDD_SAVED_SEARCH, "Name:"),
    LINE_EDIT(IDD_SAVED_SEARCH, IDC_SAVED_NAME),
    { IDD_SAVED_SEARCH, IDC_SAVED_LIST, kList, kListMask, LBS_NOTIFY | LBS_SORT | WS_TABSTOP, nullptr },
    OK_CANCEL(IDD_SAVED_SEARCH),

    { IDD_ORGANIZE_COLLECTION, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Organize Homepage Collection" },
    LABEL(IDD_ORGANIZE_COLLECTION, "To organize this list of Web Sites, select a Web Site and"),
    LABEL(IDD_ORGANIZE_COLLECTION, "click the up or down arrows until it is in the order you prefer."),
    LABEL(IDD_ORGANIZE_COLLECTION, "To edit or delete a Web Site, select the Web Site and then"),
    LABEL(IDD_ORGANIZE_COLLECTION, "click Edit or Delete."),
    LABEL(IDD_ORGANIZE_COLLECTION, "To add a new Web Site, click on the Add Web Site button."),
    { IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_MOVE_HELP1, kStatic, kStaticMask, SS_LEFT,
      "To move a Web Site to a different category," },
    { IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_MOVE_HELP2, kStatic, kStaticMask, SS_LEFT,
      "select the Web Site and then click Move to Category." },
    GROUP(IDD_ORGANIZE_COLLECTION, "Web Sites"),
    NOTIFY_LIST(IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_LIST),
    ARROWS(IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_ARROWS),
    PUSH(IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_ADD, "Add Web Site"),
    PUSH(IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_EDIT, "Edit"),
    PUSH(IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_DELETE, "Delete"),
    PUSH(IDD_ORGANIZE_COLLECTION, IDC_ORGANIZE_MOVE, "Move to Category"),
    OK_CANCEL(IDD_ORGANIZE_COLLECTION),

    { IDD_EDIT_ITEM, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Edit / Add image" },
    LABEL(IDD_EDIT_ITEM, "Name:"),
    LABEL(IDD_EDIT_ITEM, "URL:"),
    LABEL(IDD_EDIT_ITEM, "Description:"),
    LINE_EDIT(IDD_EDIT_ITEM, IDC_SITE_NAME),
    LINE_EDIT(IDD_EDIT_ITEM, IDC_SITE_URL),
    { IDD_EDIT_ITEM, IDC_SITE_DESCRIPTION, kEdit, kEditMask, ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP, nullptr },
    OK_CANCEL(IDD_EDIT_ITEM),

    { IDD_ADD_TO_INDEX, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Edit / Add image" },
    GROUP(IDD_ADD_TO_INDEX, "Web Site Information"),
    LABEL(IDD_ADD_TO_INDEX, "Name:"),
    LABEL(IDD_ADD_TO_INDEX, "URL:"),
    LABEL(IDD_ADD_TO_INDEX, "Description:"),
    LINE_EDIT(IDD_ADD_TO_INDEX, IDC_SITE_NAME),
    LINE_EDIT(IDD_ADD_TO_INDEX, IDC_SITE_URL),
    { IDD_ADD_TO_INDEX, IDC_SITE_DESCRIPTION, kEdit, kEditMask, ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP, nullptr },
    GROUP(IDD_ADD_TO_INDEX, "Select a category:"),
    NOTIFY_LIST(IDD_ADD_TO_INDEX, IDC_ADD_CATEGORIES),
    PUSH(IDD_ADD_TO_INDEX, IDC_ADD_NEW_CATEGORY, "Create New Category"),
    OK_CANCEL(IDD_ADD_TO_INDEX),

    { IDD_ORGANIZE_INDEX, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Organize Index" },
    LABEL(IDD_ORGANIZE_INDEX, "To organize this list of categories, select a category and click the \n"
                              "up or down arrows until it is in the order you prefer."),
    LABEL(IDD_ORGANIZE_INDEX, "To add a new Category, click on the Add New Category button.\n"
                              "To rename, edit or delete a category, select the category and \n"
                              "then click Rename, Edit or Delete"),
    GROUP(IDD_ORGANIZE_INDEX, "Categories"),
    NOTIFY_LIST(IDD_ORGANIZE_INDEX, IDC_INDEX_LIST),
    ARROWS(IDD_ORGANIZE_INDEX, IDC_INDEX_ARROWS),
    PUSH(IDD_ORGANIZE_INDEX, IDC_INDEX_CREATE, "Create New Category"),
    PUSH(IDD_ORGANIZE_INDEX, IDC_INDEX_EDIT, "Edit"),
    PUSH(IDD_ORGANIZE_INDEX, IDC_INDEX_RENAME, "Rename"),
    PUSH(IDD_ORGANIZE_INDEX, IDC_INDEX_DELETE, "Delete"),
    OK_CANCEL(IDD_ORGANIZE_INDEX),

    { IDD_SELECT_CATEGORY, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Index categories" },
    LABEL(IDD_SELECT_CATEGORY, "Select a category:"),
    NOTIFY_LIST(IDD_SELECT_CATEGORY, IDC_SELECT_LIST),
    OK_CANCEL(IDD_SELECT_CATEGORY),

    { IDD_CATEGORY_NAME, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Add New Category" },
    LABEL(IDD_CATEGORY_NAME, "Category Name:"),
    LINE_EDIT(IDD_CATEGORY_NAME, IDC_CATEGORY_NAME),
    OK_CANCEL(IDD_CATEGORY_NAME),

    { IDD_ENGINES_UPDATE, kWindow, kDialog, kFrameMask, kModal | DS_CENTERMOUSE, "Velsor Engines update" },
    { IDD_ENGINES_UPDATE, IDC_UPDATE_PICTURE, kStatic, kStaticMask, SS_BITMAP | SS_CENTERIMAGE, "" },
    LABEL(IDD_ENGINES_UPDATE, "Velsor wishes to update your list of search engines"),
    { IDD_ENGINES_UPDATE, IDC_UPDATE_AUTO, kButton, kButtonMask, BS_AUTOCHECKBOX | WS_TABSTOP,
      "Enable automatic update" },
    OK_CANCEL(IDD_ENGINES_UPDATE),

    { IDD_ABOUT, kWindow, kDialog, kFrameMask, kModal | DS_CENTER, "About Velsor" },
    { IDD_ABOUT, IDC_ABOUT_LOGO, kStatic, kStaticMask, SS_BITMAP, "" },
    { IDD_ABOUT, IDC_ABOUT_VERSION, kStatic, kStaticMask, SS_LEFT, nullptr },
    LABEL(IDD_ABOUT, nullptr),
    LABEL(IDD_ABOUT, nullptr),
    { IDD_ABOUT, IDOK, kButton, kButtonMask, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK" },

    { IDD_PREFS_GENERAL, kWindow, kDialog, kFrameMask, kPage, "General" },
    GROUP(IDD_PREFS_GENERAL, "Velsor initial mode:"),
    RADIO(IDD_PREFS_GENERAL, IDC_MODE_SEARCH, "Search Results"),
    RADIO(IDD_PREFS_GENERAL, IDC_MODE_LINKS, "Links"),
    RADIO(IDD_PREFS_GENERAL, IDC_MODE_HOMEPAGE, "My Homepage Collection"),
    RADIO(IDD_PREFS_GENERAL, IDC_MODE_INDEX, "Visual Index"),
    RADIO(IDD_PREFS_GENERAL, IDC_MODE_SAVED, "My Saved Searches"),

    { IDD_PREFS_ENGINES, kWindow, kDialog, kFrameMask, kPage, "Search Engines" },
    LABEL(IDD_PREFS_ENGINES, "Customize and Enhance your Search Experience"),
    LABEL(IDD_PREFS_ENGINES, "Available Search Engines:"),
    LABEL(IDD_PREFS_ENGINES, "Selected Search Engines:"),
    MULTI_LIST(IDD_PREFS_ENGINES, IDC_ENGINES_AVAILABLE),
    MULTI_LIST(IDD_PREFS_ENGINES, IDC_ENGINES_SELECTED),
    PUSH(IDD_PREFS_ENGINES, IDC_ENGINES_ADD, "Add >>"),
    PUSH(IDD_PREFS_ENGINES, IDC_ENGINES_ADD_ALL, "Add All >>"),
    PUSH(IDD_PREFS_ENGINES, IDC_ENGINES_REMOVE, "Remove"),
    PUSH(IDD_PREFS_ENGINES, IDC_ENGINES_DEFAULTS, "Restore Defaults"),
    LABEL(IDD_PREFS_ENGINES, "Velsor can automatically update your search engines "),
    { IDD_PREFS_ENGINES, IDC_ENGINES_AUTO, kButton, kButtonMask, BS_AUTOCHECKBOX | WS_TABSTOP,
      "Enable automatic search engine updating" },

    { IDD_PREFS_CATEGORIES, kWindow, kDialog, kFrameMask, kPage, "Categories" },
    LABEL(IDD_PREFS_CATEGORIES, "Select the categories you want to restore"),
    GROUP(IDD_PREFS_CATEGORIES, "Available Categories"),
    MULTI_LIST(IDD_PREFS_CATEGORIES, IDC_STOCK_LIST),
    PUSH(IDD_PREFS_CATEGORIES, IDC_STOCK_RESTORE, "Restore Category"),
    PUSH(IDD_PREFS_CATEGORIES, IDC_STOCK_RESTORE_ALL, "Restore ALL Categories"),

    { IDD_PREFS_SKINS, kWindow, kDialog, kFrameMask, kPage, "Skins" },
    LABEL(IDD_PREFS_SKINS, "Use the following Velsor skin"),
    GROUP(IDD_PREFS_SKINS, "Skins list:"),
    { IDD_PREFS_SKINS, IDC_SKINS_LIST, "ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, CBS_DROPDOWN | WS_TABSTOP, nullptr },

    // Shown while a patch downloads; nothing to close it by but Cancel.
    { IDD_PATCH_PROGRESS, kWindow, kDialog, kFrameMask, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION,
      "Updating Search Engines" },
    { IDD_PATCH_PROGRESS, IDC_PATCH_PICTURE, kStatic, kStaticMask, SS_BITMAP, "" },
    LABEL(IDD_PATCH_PROGRESS, "Please wait while Velsor updates your search engines..."),
    { IDD_PATCH_PROGRESS, IDC_PATCH_PROGRESS, kProgress, WS_TABSTOP, 0, "" },
    PUSH(IDD_PATCH_PROGRESS, IDCANCEL, "Cancel"),
};

// The order in which Tab reaches the controls of each template: that of
// the product's control tables. The Search Engines page's table lists its
// controls by kind; its lists and its buttons keep their order there, the
// buttons standing between the two lists as they do on the page.
struct TabOrder {
    // Matched against Row::templateId by TabOrderOf; a template without an entry fails
    // CheckTemplates.
    int templateId;
    // Ids of the WS_TABSTOP controls in child z-order; controls without the flag, such as labels
    // and group boxes, are not listed.
    std::vector<int> ids;
};

const TabOrder kBarTabOrders[] = {
    { IDD_SAVED_SEARCH, { IDC_SAVED_NAME, IDC_SAVED_LIST, IDOK, IDCANCEL } },
    { IDD_ORGANIZE_COLLECTION,
      { IDC_ORGANIZE_LIST, IDC_ORGANIZE_ARROWS, IDC_ORGANIZE_ADD, IDC_ORGANIZE_EDIT, IDC_ORGANIZE_DELETE,
        IDC_ORGANIZE_MOVE, IDOK, IDCANCEL } },
    { IDD_EDIT_ITEM, { IDC_SITE_NAME, IDC_SITE_URL, IDC_SITE_DESCRIPTION, IDOK, IDCANCEL } },
    { IDD_ADD_TO_INDEX,
      { IDC_SITE_NAME, IDC_SITE_URL, IDC_SITE_DESCRIPTION, IDC_ADD_CATEGORIES, IDC_ADD_NEW_CATEGORY, IDOK, IDCANCEL } },
    { IDD_ORGANIZE_INDEX,
      { IDC_INDEX_LIST, IDC_INDEX_ARROWS, IDC_INDEX_CREATE, IDC_INDEX_EDIT, IDC_INDEX_RENAME, IDC_INDEX_DELETE, IDOK,
        IDCANCEL } },
    { IDD_SELECT_CATEGORY, { IDC_SELECT_LIST, IDOK, IDCANCEL } },
    { IDD_CATEGORY_NAME, { IDC_CATEGORY_NAME, IDOK, IDCANCEL } },
    { IDD_ENGINES_UPDATE, { IDC_UPDATE_AUTO, IDOK, IDCANCEL } },
    { IDD_ABOUT, { IDOK } },
    { IDD_PREFS_GENERAL, { IDC_MODE_SEARCH, IDC_MODE_LINKS, IDC_MODE_HOMEPAGE, IDC_MODE_INDEX, IDC_MODE_SAVED } },
    { IDD_PREFS_ENGINES,
      { IDC_ENGINES_AVAILABLE, IDC_ENGINES_ADD, IDC_ENGINES_ADD_ALL, IDC_ENGINES_REMOVE, IDC_ENGINES_DEFAULTS,
        IDC_ENGINES_SELECTED, IDC_ENGINES_AUTO } },
    { IDD_PREFS_CATEGORIES, { IDC_STOCK_LIST, IDC_STOCK_RESTORE, IDC_STOCK_RESTORE_ALL } },
    { IDD_PREFS_SKINS, { IDC_SKINS_LIST } },
    { IDD_PATCH_PROGRESS, { IDCANCEL } },
};

// Checked with the same masks and macros as the bar's rows, against a template read from the guard
// executable.
const Row kGuardRows[] = {
    { kGuardTemplate, kWindow, kDialog, kFrameMask, kModal | DS_CENTER, "Velsor Setup" },
    { kGuardTemplate, kGuardLogo, kStatic, kStaticMask, SS_BITMAP | SS_CENTERIMAGE | SS_REALSIZEIMAGE, "" },
    LABEL(kGuardTemplate, "Installer has detected a previous version of Velsor running on your computer."),
    LABEL(kGuardTemplate, "Please close all browser windows that are currently open and click OK to continue."),
    OK_CANCEL(kGuardTemplate),
};

const TabOrder kGuardTabOrders[] = {
    { kGuardTemplate, { IDOK, IDCANCEL } },
};

// Handles nothing. It returns TRUE for WM_INITDIALOG so the dialog manager sets the default focus,
// and FALSE otherwise for default processing, so each template is checked as the manager builds
// it, with no product code run.
INT_PTR CALLBACK Inert(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

std::string ClassOf(HWND window)
{
    // A longer class name is cut to the buffer, and would then fail its row's comparison.
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    // A text over 511 characters comes back cut short, and so would not equal its row's text.
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> controls;
    // GW_CHILD then GW_HWNDNEXT walks only the direct children, in z-order; the dialog manager
    // creates controls in template order, so this is the template's order.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

// The control a row stands for: by id, or, without one, by its text (the
// first one not yet claimed by an earlier row when the text is free).
HWND ControlOf(const Row& row, std::vector<HWND>* unclaimed)
{
    // A row with an id matches on the id alone, and its class is checked later by CheckTemplates.
    // A kNoId row also needs its text, when given, and its class, e.g. LABEL "Name:" skips every
    // id-less static with other text.
    for (auto it = unclaimed->begin(); it != unclaimed->end(); ++it) {
        if (GetDlgCtrlID(*it) != row.id)
            continue;
        if (row.id == kNoId && row.text && TextOf(*it) != row.text)
            continue;
        if (row.id == kNoId && ClassOf(*it) != row.className)
            continue;
        HWND control = *it;
        // Erasing the claimed control means each control answers at most one row, and whatever is
        // left at the end is reported as extra.
        unclaimed->erase(it);
        return control;
    }
    // nullptr makes CheckTemplates report the row as missing.
    return nullptr;
}

std::string Trace(const Row& row)
{
    // Names the row in failure messages; the window row shows "(the window)" in place of its id 0,
    // and a free-text row shows no text.
    return "template " + std::to_string(row.templateId) + ", control " +
           (row.id == kWindow ? std::string("(the window)") : std::to_string(row.id)) +
           (row.text ? std::string(" \"") + row.text + "\"" : std::string());
}

// The widest line of a text in the control's font, in pixels.
int TextWidth(HWND control, const std::string& text)
{
    HDC dc = GetDC(control);
    // The DC starts with the system font, so the control's own font must be selected for the width
    // to be what the control draws; the old object goes back before release.
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(control, WM_GETFONT, 0, 0));
    RECT bounds = { 0, 0, 0, 0 };
    // DT_CALCRECT only measures, drawing nothing, and with bounds starting at 0 the width is
    // simply bounds.right.
    DrawTextA(dc, text.c_str(), -1, &bounds, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return bounds.right - bounds.left;
}

// A push button's text needs room for its frame beside it.
void ExpectTextFits(HWND control, const Row& row)
{
    // Only button rows with a fixed, non-empty text are measured; labels, edits and free-text rows
    // return at once.
    if (!row.text || !*row.text || std::string(row.className) != kButton)
        return;
    // The type comes from the live style rather than the row, so the room matches the control as
    // made.
    const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    RECT area = {};
    GetClientRect(control, &area);
    int room = area.right - area.left;
    // A push button loses an edge plus one pixel on each side, e.g. with SM_CXEDGE 2 and a client
    // width of 75, the text may take 75 - 2*(2+1) = 69 pixels.
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        room -= 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
    else if (type == BS_GROUPBOX)
        return;
    else
        room -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
    EXPECT_LE(TextWidth(control, row.text), room) << "the text does not fit its control";
}

std::string Describe(HWND control)
{
    return "control " + std::to_string(GetDlgCtrlID(control)) + " \"" + TextOf(control) + "\"";
}

// Where the control lies, in the dialog's client area.
RECT PlaceOf(HWND dialog, HWND control)
{
    RECT place = {};
    GetWindowRect(control, &place);
    // A null source makes the screen rectangle, passed as two POINTs, map into the dialog's client
    // coordinates, the same ones GetClientRect gives.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool IsGroupBox(HWND control)
{
    // The class is checked too, since the BS_GROUPBOX value in the style means something else on
    // other classes.
    return ClassOf(control) == kButton && (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Every control whole inside the dialog, and none over another: a group
// box may hold controls, but nothing may lie on a control or on a group
// box's frame.
void ExpectLaidOut(HWND dialog)
{
    // The client area starts at 0,0, so each control's whole window rectangle, frame included,
    // must lie within it.
    RECT area = {};
    GetClientRect(dialog, &area);
    const std::vector<HWND> controls = Controls(dialog);
    for (HWND control : controls) {
        const RECT place = PlaceOf(dialog, control);
        EXPECT_TRUE(place.left >= area.left && place.top >= area.top && place.right <= area.right &&
                    place.bottom <= area.bottom)
            << Describe(control) << " lies outside the dialog";
    }
    // Each pair is tested once (j after i); rectangles that only touch at an edge do not count, as
    // IntersectRect gives an empty result for them.
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT first = PlaceOf(dialog, controls[i]), second = PlaceOf(dialog, controls[j]), common;
            if (!IntersectRect(&common, &first, &second))
                continue;
            // A pair passes only when one is a group box that wholly contains the other, the
            // intersection then being the inner control's rectangle. Two group boxes partly
            // overlapping, or a control straddling a frame, fail.
            const bool holds = (IsGroupBox(controls[i]) && EqualRect(&common, &second)) ||
                               (IsGroupBox(controls[j]) && EqualRect(&common, &first));
            EXPECT_TRUE(holds) << Describe(controls[i]) << " and " << Describe(controls[j]) << " overlap";
        }
    }
}

// The ids of the controls Tab reaches, in its order.
std::vector<int> TabStops(HWND dialog)
{
    // Every control with WS_TABSTOP, in z-order, whatever its enabled or visible state, so this
    // checks the template's order, not what the keyboard reaches at run time.
    std::vector<int> ids;
    for (HWND control : Controls(dialog)) {
        if (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP)
            ids.push_back(GetDlgCtrlID(control));
    }
    return ids;
}

// A linear search; the first entry for a template wins, and nullptr means none.
const TabOrder* TabOrderOf(int templateId, const TabOrder* orders, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (orders[i].templateId == templateId)
            return &orders[i];
    }
    return nullptr;
}

// Each template made by the dialog manager (pages as children of a window
// of their own), checked against its rows and its tab order, then
// destroyed.
void CheckTemplates(HINSTANCE module, const Row* rows, size_t count, const TabOrder* orders, size_t orderCount)
{
    // An unshown popup that owns each dialog made below; pages, whose templates are WS_CHILD,
    // become its children.
    HWND host = CreateWindowExA(0, "Static", "host", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(host);
    // Rows are walked run by run, with first..end being one template's rows. A template whose rows
    // are split into two runs is created twice, and each pass reports the other run's controls as
    // extra.
    size_t first = 0;
    while (first < count) {
        const int templateId = rows[first].templateId;
        size_t end = first;
        while (end < count && rows[end].templateId == templateId)
            ++end;
        SCOPED_TRACE("template " + std::to_string(templateId));
        // The modeless dialog runs Inert rather than the product's procedure, so only the template
        // itself is checked.
        HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(templateId), host, Inert, 0);
        // The error code is streamed, so a missing resource shows why creation failed.
        ASSERT_TRUE(dialog) << GetLastError();
        std::vector<HWND> unclaimed = Controls(dialog);
        for (size_t i = first; i < end; ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(Trace(row));
            // The window row compares the dialog itself; its id 0 never reaches ControlOf.
            HWND control = row.id == kWindow ? dialog : ControlOf(row, &unclaimed);
            if (!control) {
                ADD_FAILURE() << "missing";
                continue;
            }
            EXPECT_EQ(row.className, ClassOf(control));
            // Only bits under the mask count, e.g. an OK button styled BS_DEFPUSHBUTTON |
            // WS_TABSTOP | WS_VISIBLE masks to BS_DEFPUSHBUTTON | WS_TABSTOP and matches its row.
            EXPECT_EQ(row.bits, (DWORD)GetWindowLongA(control, GWL_STYLE) & row.mask);
            if (row.text)
                EXPECT_EQ(row.text, TextOf(control));
            ExpectTextFits(control, row);
        }
        // A control that no row claimed fails, so a control added to a template needs a row of its
        // own.
        for (HWND extra : unclaimed)
            ADD_FAILURE() << Describe(extra) << " is not in the table";
        ExpectLaidOut(dialog);
        const TabOrder* order = TabOrderOf(templateId, orders, orderCount);
        if (order)
            EXPECT_EQ(order->ids, TabStops(dialog)) << "the tab order";
        else
            ADD_FAILURE() << "no tab order for the template";
        // Destroying each dialog before the next run keeps one template's children apart from the
        // next.
        DestroyWindow(dialog);
        first = end;
    }
    DestroyWindow(host);
}

}  // namespace

// The templates come from the library's message module, which needs the
// settings; no UI driver watches, as the dialogs made here are never shown.
class DialogTemplates : public ::testing::Test {
protected:
    // Members are built in declaration order, so the registry sandbox and the installation folder
    // exist before the settings are made from its system path.
    void SetUp() override
    {
        ASSERT_TRUE(registry.Ok());
        settings.reset(new SettingsStandIn(install.SysPath()));
    }

    RegistrySandbox registry;
    InstallFolder install;
    std::unique_ptr<SettingsStandIn> settings;
};

TEST_F(DialogTemplates, EveryControlOfTheBarsDialogsAndPages)
{
    ASSERT_TRUE(DialogModule());
    // The templates use msctls_updown32 and msctls_progress32 from the common controls library,
    // and dialog creation fails on a control whose class is not registered.
    LoadCommonControls();
    CheckTemplates(DialogModule(), kBarRows, sizeof kBarRows / sizeof kBarRows[0], kBarTabOrders,
                   sizeof kBarTabOrders / sizeof kBarTabOrders[0]);
}

TEST_F(DialogTemplates, EveryControlOfTheSetupGuardsDialog)
{
    // LOAD_LIBRARY_AS_DATAFILE maps the executable for its resources only, running none of its
    // code.
    ModuleHandle guard(LoadLibraryExA(BinPath("VelsorSetupGuard.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(guard);
    CheckTemplates(guard.Get(), kGuardRows, sizeof kGuardRows / sizeof kGuardRows[0], kGuardTabOrders,
                   sizeof kGuardTabOrders / sizeof kGuardTabOrders[0]);
}
