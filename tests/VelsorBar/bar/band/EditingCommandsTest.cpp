// The bar's editing commands: each opens its dialog through the view
// controller with the bar window as owner, then refreshes the body or checks
// the main browser's location as its command says. The dialogs are driven
// headless; the files they change are read back.
#include "ExternalFixture.h"

#include <commctrl.h>
#include <string.h>

#include <functional>

#include "res/DialogIds.h"
#include "ui/UiDriver.h"

namespace {

const char kHomepage[] = "db\\homepage.vlx";

class EditingCommands : public ExternalFixture {
protected:
    void SetUp() override
    {
        ExternalFixture::SetUp();
        host.Main().SetLocation("http://www.page.example/a.html");
        host.Main().SetLocationName("The Page");
        // The location check after a command then sees the page it saw.
        host.Main().FireDocumentComplete("http://www.page.example/a.html");
        host.Page().ClearNavigations();
    }

    size_t Sites(const char* file) { return install.ReadCollection(file).size(); }
};

// Adding the page shown: to the collection shown (12), or to the Homepage
// (22) or the Index (23) from any view, which is left as it was.
TEST_F(EditingCommands, AddingThePageShown)
{
    const struct {
        const char* name;
        const wchar_t* mode;
        int command;
        const char* dialog;
        const char* file;
        const char* modeAfter;
        size_t refreshes;
    } cases[] = {
        { "12 in the Homepage", L"Homepage", 12, "Add to Homepage Collection", kHomepage, "Homepage", 1 },
        { "22 from the search view", L"Search", 22, "Add to Homepage Collection", kHomepage, "Search", 0 },
        { "22 from the Index", L"Index", 22, "Add to Homepage Collection", kHomepage, "Index", 0 },
        { "12 in the Index", L"Index", 12, "Add to Index", "db\\index\\News.vlx", "Index", 1 },
        { "23 from the search view", L"Search", 23, "Add to Index", "db\\index\\News.vlx", "Search", 0 },
        { "23 in the Index", L"Index", 23, "Add to Index", "db\\index\\News.vlx", "Index", 1 },
        { "12 in the search view", L"Search", 12, nullptr, nullptr, "Search", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.mode);
        const size_t before = c.file ? Sites(c.file) : 0;
        host.Page().ClearNavigations();
        UiDriver ui;
        if (c.dialog) {
            ui.Dialog(c.dialog)
                .Do([](HWND dialog) {
                    char name[64] = "";
                    GetDlgItemTextA(dialog, IDC_SITE_NAME, name, sizeof name);
                    EXPECT_STREQ("The Page", name);
                })
                .Press(IDOK);
        }
        Send(c.command);
        EXPECT_EQ(0u, ui.Pending());
        if (c.file)
            EXPECT_EQ(before + 1, Sites(c.file));
        EXPECT_EQ("1", Eval(std::wstring(L"external.GetModeNumber('") +
                            std::wstring(c.modeAfter, c.modeAfter + strlen(c.modeAfter)) + L"')"));
        EXPECT_EQ(c.refreshes, BodyRefreshes());
    }
}

// The item commands act on the item selected, and on none when none is.
TEST_F(EditingCommands, ItemCommands)
{
    const struct {
        const char* name;
        const wchar_t* mode;
        int item;
        int command;
        std::function<void(UiDriver&)> script;
        const char* file;
        int sitesChange;
        size_t refreshes;
    } cases[] = {
        { "add an item to the Homepage", L"Index", 0, 11,
          [](UiDriver& ui) { ui.Dialog("Add to Homepage Collection").Press(IDOK); }, kHomepage, 1, 0 },
        { "add no item", L"Index", -1, 11, nullptr, kHomepage, 0, 0 },
        { "add an item to the Index", L"Homepage", 1, 13,
          [](UiDriver& ui) { ui.Dialog("Add to Index").Select(IDC_ADD_CATEGORIES, 1).Press(IDOK); },
          "db\\index\\Sports.vlx", 1, 0 },
        { "remove, answered Yes", L"Homepage", 2, 15, [](UiDriver& ui) { ui.AnswerBoxes({ IDYES }); }, kHomepage, -1, 1 },
        { "remove, answered No", L"Homepage", 0, 15, [](UiDriver& ui) { ui.AnswerBoxes({ IDNO }); }, kHomepage, 0, 0 },
        { "remove no item", L"Homepage", -1, 15, nullptr, kHomepage, 0, 0 },
        { "edit", L"Homepage", 0, 16,
          [](UiDriver& ui) { ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Edited").Press(IDOK); }, kHomepage, 0, 1 },
        { "edit, cancelled", L"Homepage", 0, 16, [](UiDriver& ui) { ui.Dialog("Edit").Press(IDCANCEL); }, kHomepage,
          0, 0 },
        { "edit no item", L"Homepage", -1, 16, nullptr, kHomepage, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.mode);
        EXPECT_EQ("", Run(L"external.SendItem(" + std::to_wstring(c.item) + L");"));
        const size_t before = Sites(c.file);
        host.Page().ClearNavigations();
        {
            UiDriver ui;
            if (c.script)
                c.script(ui);
            Send(c.command);
            EXPECT_EQ(0u, ui.Pending());
        }
        EXPECT_EQ(before + c.sitesChange, Sites(c.file));
        EXPECT_EQ(c.refreshes, BodyRefreshes());
    }
}

// An item command acts on the collection the item was selected in, also
// when another view shows by the time the command comes.
TEST_F(EditingCommands, ItemCommandAfterAnotherViewShows)
{
    ShowPeltonResults();
    Mode(L"Homepage");
    EXPECT_EQ("", Run(L"external.SendItem(1);"));
    Mode(L"Search");
    UiDriver ui;
    ui.Dialog("Edit")
        .Do([](HWND dialog) {
            char name[64] = "";
            GetDlgItemTextA(dialog, IDC_SITE_NAME, name, sizeof name);
            EXPECT_STREQ("Recipes", name);
        })
        .SetText(IDC_SITE_NAME, "Edited")
        .Press(IDOK);
    Send(16);
    EXPECT_EQ(0u, ui.Pending());
    const std::vector<::Site> after = install.ReadCollection(kHomepage);
    ASSERT_EQ(3u, after.size());
    EXPECT_EQ("Edited", after[1].headerTitle);
}

TEST_F(EditingCommands, SavedSearches)
{
    ShowPeltonResults();
    host.Main().SetLocation(kPeltonPage);
    {
        UiDriver ui;
        ui.Dialog("Save").SetText(IDC_SAVED_NAME, "red cars").Press(IDOK);
        Send(6);
        EXPECT_EQ(0u, ui.Pending());
    }
    EXPECT_TRUE(FileExists(install.File("db\\save\\red cars.vlx")));

    host.Page().ClearNavigations();
    OpenSavedSearch("red cars");
    EXPECT_EQ("1", Eval(L"external.GetModeNumber('Load')"));
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_EQ(1u, BodyRefreshes());

    // A deleted saved search leaves the view, and its file goes.
    {
        UiDriver ui;
        ui.AnswerBoxes({ IDYES });
        Send(18);
    }
    EXPECT_FALSE(FileExists(install.File("db\\save\\red cars.vlx")));
    EXPECT_EQ("0", Eval(L"external.GetCount()"));
}

// After Save, also one the user cancelled, the bar looks at the page the
// browser shows: a result page not seen yet is collected.
TEST_F(EditingCommands, SaveThenTheLocationCheck)
{
    ShowPeltonResults();
    const std::string other = "http://search.pelton.example/pelton/query?p=blue+boat&b=10";
    host.Main().SetLocation(other);
    {
        UiDriver ui;
        ui.Dialog("Save").Press(IDCANCEL);
        Send(6);
        EXPECT_EQ(0u, ui.Pending());
    }
    EXPECT_EQ("\"blue boat\"", Eval(L"external.GetSearchTitle()"));
    EXPECT_EQ(1u, BodyRefreshes());
}

// The browser closes the bar and lets it go while a command's dialog is up:
// the command still ends as the user chose, on the view controller it began
// with, and the bar goes once the command has returned.
TEST_F(EditingCommands, BarClosedWhileACommandsDialogIsUp)
{
    ShowPeltonResults();
    host.Main().SetLocation(kPeltonPage);
    HWND window = BarWindow();
    {
        UiDriver ui;
        ui.Dialog("Save")
            .SetText(IDC_SAVED_NAME, "red cars")
            .Do([&](HWND) {
                page->Close();
                external.Reset();
                EXPECT_EQ(S_OK, band->CloseDW(0));
                band.Reset();
                EXPECT_FALSE(IsWindow(window));
            })
            .Press(IDOK);
        SendMessageA(window, WM_COMMAND, 6, 0);
        EXPECT_EQ(0u, ui.Pending());
    }
    EXPECT_TRUE(FileExists(install.File("db\\save\\red cars.vlx")));
    EXPECT_TRUE(CountBackToStart());
    EXPECT_TRUE(host.AllReleased());
}

TEST_F(EditingCommands, OrganisersAndPreferences)
{
    const struct {
        const char* name;
        const wchar_t* mode;
        int command;
        std::function<void(UiDriver&)> script;
        size_t refreshes;
    } cases[] = {
        { "organise the Homepage shown", L"Homepage", 19,
          [](UiDriver& ui) { ui.Dialog("Organize Homepage Collection").Press(IDC_ORGANIZE_DELETE).Press(IDOK); }, 1 },
        { "organise the Homepage, not shown", L"Index", 19,
          [](UiDriver& ui) { ui.Dialog("Organize Homepage Collection").Press(IDOK); }, 0 },
        { "organising cancelled", L"Homepage", 19,
          [](UiDriver& ui) { ui.Dialog("Organize Homepage Collection").Press(IDCANCEL); }, 0 },
        { "organise the Index shown", L"Index", 20, [](UiDriver& ui) { ui.Dialog("Organize Index").Press(IDOK); }, 1 },
        { "Preferences in the Index", L"Index", 10,
          [](UiDriver& ui) { ui.Sheet("Preferences").SheetButton(PSBTN_CANCEL); }, 1 },
        { "Preferences elsewhere", L"Homepage", 10,
          [](UiDriver& ui) { ui.Sheet("Preferences").SheetButton(PSBTN_CANCEL); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.mode);
        host.Page().ClearNavigations();
        UiDriver ui;
        c.script(ui);
        Send(c.command);
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_EQ(c.refreshes, BodyRefreshes());
    }
}

}  // namespace
