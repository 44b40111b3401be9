// The bar's dialogs from the keyboard alone: where the focus starts, what
// Return and Escape do, reordering the organisers' lists with Tab and the
// arrow keys, name fields that take no more than their rules allow, and a
// button that disables itself handing the focus on.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "CString.h"
#include "Messages.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/AddToIndexDlg.h"
#include "dialogs/CategoryNameDlg.h"
#include "dialogs/EditItemDlg.h"
#include "dialogs/EnginesUpdateDialog.h"
#include "dialogs/OrganizeCollectionDlg.h"
#include "dialogs/OrganizeIndexDlg.h"
#include "dialogs/PreferencesSheet.h"
#include "dialogs/SavedSearchDialog.h"
#include "dialogs/SelectCategoryDlg.h"
#include "res/DialogIds.h"

namespace {

int FocusedId(HWND dialog)
{
    HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? GetDlgCtrlID(focus) : -1;
}

// The focus on a control the keyboard can act on, in the dialog or in the
// sheet around a page.
void ExpectUsableFocus(HWND window)
{
    HWND root = GetAncestor(window, GA_ROOT);
    HWND focus = GetFocus();
    ASSERT_TRUE(focus) << "nothing has the keyboard focus";
    EXPECT_TRUE(IsChild(root, focus)) << "the focus left the window";
    EXPECT_TRUE(IsWindowEnabled(focus) && IsWindowVisible(focus)) << "the focus is on control " << GetDlgCtrlID(focus);
}

class DialogKeyboard : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        MakeCategories({ "News", "Sports", "Travel" });
        install.WriteCollection(kHomepage, { SiteAt("Alpha", "http://alpha.example/"),
                                             SiteAt("Beta", "http://beta.example/"),
                                             SiteAt("Gamma", "http://gamma.example/") });
    }

public:
    // Each dialog run as its caller runs it; the result.

    int Organize() { return COrganizeCollectionDlg(install.File(kHomepage).c_str(), nullptr, "Homepage", "Organize").DoModal(); }
    int OrganizeIndex() { return COrganizeIndexDlg(IndexFolder().c_str(), nullptr).DoModal(); }
    // Saving (mode 0) or opening (1).
    int SavedSearch(int mode = 0)
    {
        CSavedSearchDialog dialog(SaveFolder().c_str(), CMessages::Instance(nullptr)->GetDLLInstance(), nullptr);
        return dialog.DoModal(mode);
    }
    static int EditItem()
    {
        CString link, name, description;
        return EditItemDialog("Edit", nullptr, "http://alpha.example/", "Alpha", "", link, name, description);
    }
    static int AddToIndex()
    {
        CString link, name, description, categoryName;
        int category = 0;
        return AddToIndexDialog("Add to Index", nullptr, "http://alpha.example/", "Alpha", "", link, name,
                                description, category, categoryName);
    }
    static int SelectCategory()
    {
        CString name;
        return SelectCategoryDialog(nullptr, nullptr, name);
    }
    static int CategoryName()
    {
        CString name("Hobbies");
        return CategoryNameDialog(nullptr, name, "Create New Category");
    }
    static int EnginesUpdate() { return CEnginesUpdateDialog(nullptr).DoModal(); }
    static int About() { return CAboutDialog(nullptr).DoModal(); }

    struct Dialog {
        const char* caption;
        int firstFocus;
        std::function<int(DialogKeyboard&)> run;
        int enterResult;
        int escapeResult;
    };
    std::vector<Dialog> Dialogs() const
    {
        return {
            { "Save", IDC_SAVED_NAME, [](DialogKeyboard& t) { return t.SavedSearch(); }, 1, 0 },
            { "Organize", IDC_ORGANIZE_LIST, [](DialogKeyboard& t) { return t.Organize(); }, 1, 0 },
            { "Edit", IDC_SITE_NAME, [](DialogKeyboard&) { return EditItem(); }, 1, 0 },
            { "Add to Index", IDC_SITE_NAME, [](DialogKeyboard&) { return AddToIndex(); }, 1, 0 },
            { "Organize Index", IDC_INDEX_LIST, [](DialogKeyboard& t) { return t.OrganizeIndex(); }, 1, 0 },
            { "Index categories", IDC_SELECT_LIST, [](DialogKeyboard&) { return SelectCategory(); }, 1, 0 },
            { "Create New Category", IDC_CATEGORY_NAME, [](DialogKeyboard&) { return CategoryName(); }, 1, 0 },
            { "Velsor Engines update", IDC_UPDATE_AUTO, [](DialogKeyboard&) { return EnginesUpdate(); }, 1, 0 },
            // The About box answers 1 however it ends.
            { "About Velsor", IDOK, [](DialogKeyboard&) { return About(); }, 1, 1 },
        };
    }
};

}  // namespace

// Return presses the default button, OK, from wherever the focus starts;
// Escape cancels.
TEST_F(DialogKeyboard, FocusStartsOnTheFirstFieldReturnIsOkEscapeCancels)
{
    for (const Dialog& dialog : Dialogs()) {
        for (UINT key : { VK_RETURN, VK_ESCAPE }) {
            SCOPED_TRACE(std::string(dialog.caption) + (key == VK_RETURN ? ", Return" : ", Escape"));
            UiScript& script = ui.Dialog(dialog.caption).Do([&](HWND window) {
                EXPECT_EQ(dialog.firstFocus, FocusedId(window));
                EXPECT_NE(0, SendDlgItemMessageA(window, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                    << "OK is not the default button";
            });
            // A new saved search needs its name.
            if (dialog.firstFocus == IDC_SAVED_NAME)
                script.SetText(IDC_SAVED_NAME, "Typed");
            script.Key(key);
            EXPECT_EQ(key == VK_RETURN ? dialog.enterResult : dialog.escapeResult, dialog.run(*this));
            EXPECT_TRUE(ui.Boxes().empty());
            ui.ClearBoxes();
        }
    }
}

// Tab goes from the list to its arrows; the up and down keys then move the
// selected entry, as the arrows' clicks do.
TEST_F(DialogKeyboard, TheOrganisersReorderWithTabAndTheArrowKeys)
{
    struct Row {
        const char* name;
        const char* caption;
        int list;
        int arrows;
        std::function<int(DialogKeyboard&)> run;
        std::vector<std::string> start;
        std::vector<std::string> afterUp;
        std::vector<std::string> afterDownTwice;
    } rows[] = {
        { "collection", "Organize", IDC_ORGANIZE_LIST, IDC_ORGANIZE_ARROWS,
          [](DialogKeyboard& t) { return t.Organize(); }, { "1. Alpha", "2. Beta", "3. Gamma" },
          { "1. Beta", "2. Alpha", "3. Gamma" }, { "1. Alpha", "2. Gamma", "3. Beta" } },
        { "index", "Organize Index", IDC_INDEX_LIST, IDC_INDEX_ARROWS,
          [](DialogKeyboard& t) { return t.OrganizeIndex(); }, { "News", "Sports", "Travel" },
          { "Sports", "News", "Travel" }, { "News", "Travel", "Sports" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.Dialog(row.caption)
            .Do([&](HWND dialog) { EXPECT_EQ(row.start, ListRows(dialog, row.list)); })
            .Select(row.list, 1)
            .Key(VK_TAB)
            .Do([&](HWND dialog) { EXPECT_EQ(row.arrows, FocusedId(dialog)); })
            .Key(VK_UP)
            .Do([&](HWND dialog) {
                EXPECT_EQ(row.afterUp, ListRows(dialog, row.list));
                EXPECT_EQ(0, SelectedRow(dialog, row.list));
                EXPECT_EQ(row.arrows, FocusedId(dialog)) << "the up key left the arrows";
            })
            .Key(VK_DOWN)
            .Key(VK_DOWN)
            .Do([&](HWND dialog) {
                EXPECT_EQ(row.afterDownTwice, ListRows(dialog, row.list));
                EXPECT_EQ(2, SelectedRow(dialog, row.list));
            })
            .Key(VK_ESCAPE);
        EXPECT_EQ(0, row.run(*this));
    }
}

// What a name field lets the user type: no more than its rule accepts (a
// name to open has no rule of its own, only the room the dialog reads).
TEST_F(DialogKeyboard, NameFieldsTakeNoMoreThanTheirRulesAllow)
{
    const std::string longName(240, 'n');
    struct Row {
        const char* name;
        const char* caption;
        int field;
        std::function<int(DialogKeyboard&)> run;
        size_t room;
    } rows[] = {
        { "category name", "Create New Category", IDC_CATEGORY_NAME,
          [](DialogKeyboard&) { return CategoryName(); }, 32 },
        { "saved search saved", "Save", IDC_SAVED_NAME, [](DialogKeyboard& t) { return t.SavedSearch(0); }, 32 },
        { "saved search opened", "Open", IDC_SAVED_NAME, [](DialogKeyboard& t) { return t.SavedSearch(1); }, 225 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.Dialog(row.caption)
            .SetText(row.field, longName)
            .Do([&](HWND dialog) { EXPECT_EQ(longName.substr(0, row.room), ShownText(dialog, row.field)); })
            .Press(IDCANCEL);
        EXPECT_EQ(0, row.run(*this));
    }
}

// Add and Remove on the Search Engines page, and Delete of the last site
// or category in the organisers, disable themselves: the focus goes on to
// the next control first, and from there the keyboard reaches OK with Tab
// and Return ends with the change kept.
TEST_F(DialogKeyboard, AButtonThatDisablesItselfHandsTheFocusOn)
{
    auto homepageTitles = [this] { return HomepageTitles(); };
    auto engineLines = [this] { return Lines(install.File("engines.lst")); };
    auto preferences = [] { return ShowPreferences(nullptr); };
    // Three engines offered, those named selected.
    auto engines = [this](std::vector<std::string> selected) {
        return [this, selected] {
            install.WriteEngines({ { { "name", "Orvik" }, { "root", "1" } },
                                   { { "name", "Pelton" }, { "root", "1" } },
                                   { { "name", "Tamsel" }, { "root", "1" } } });
            install.WriteMenuEngines(selected);
        };
    };
    struct Row {
        const char* name;
        std::function<void()> prepare;
        const char* caption;
        bool sheet;
        std::function<void(UiScript&)> press;
        int button;  // the button pressed, disabled by its press
        int tabsToOk;
        std::function<int()> run;
        std::function<std::vector<std::string>()> kept;
        std::vector<std::string> expected;
    } rows[] = {
        { "Homepage, Delete of its only site",
          [this] { install.WriteCollection(kHomepage, { SiteAt("Alpha", "http://alpha.example/") }); }, "Organize",
          false, [](UiScript& s) { s.Select(IDC_ORGANIZE_LIST, 0).Press(IDC_ORGANIZE_DELETE); },
          IDC_ORGANIZE_DELETE, 0, [this] { return Organize(); }, homepageTitles, {} },
        { "Index, Delete of its only category", [this] { MakeCategories({ "News" }); }, "Organize Index", false,
          [](UiScript& s) { s.Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_DELETE); }, IDC_INDEX_DELETE, 0,
          [this] { return OrganizeIndex(); }, [this] { return Lines(IndexFile()); }, {} },
        // From Add: Add All, Restore Defaults, the Selected list, the check
        // box, then the sheet's OK.
        { "Search Engines, Add", engines({ "Pelton" }), "Preferences", true,
          [](UiScript& s) { s.Page(1).SelectRows(IDC_ENGINES_AVAILABLE, { 0 }).Press(IDC_ENGINES_ADD); },
          IDC_ENGINES_ADD, 4, preferences, engineLines, { "Orvik", "Pelton" } },
        // From Remove: Restore Defaults, the Selected list, the check box,
        // OK.
        { "Search Engines, Remove", engines({ "Orvik", "Pelton", "Tamsel" }), "Preferences", true,
          [](UiScript& s) { s.Page(1).SelectRows(IDC_ENGINES_SELECTED, { 1 }).Press(IDC_ENGINES_REMOVE); },
          IDC_ENGINES_REMOVE, 3, preferences, engineLines, { "Orvik", "Tamsel" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        ui.AnswerBoxes({ IDYES });
        UiScript& script = row.sheet ? ui.Sheet(row.caption) : ui.Dialog(row.caption);
        row.press(script);
        script.Do([&](HWND window) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, row.button)));
            ExpectUsableFocus(window);
        });
        for (int i = 0; i < row.tabsToOk; ++i)
            script.Key(VK_TAB);
        script.Do([](HWND window) { EXPECT_EQ(GetDlgItem(GetAncestor(window, GA_ROOT), IDOK), GetFocus()); })
            .Key(VK_RETURN);
        EXPECT_EQ(1, row.run());
        EXPECT_EQ(row.expected, row.kept());
        ui.ClearBoxes();
    }
}
