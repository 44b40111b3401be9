// The bar window's commands, sent as the menus, the page's buttons and the
// caption menu send them.
#include "ExternalFixture.h"

#include <exdisp.h>

namespace {

class Commands : public ExternalFixture {};

TEST_F(Commands, HelpPagesOpenInTheMainBrowser)
{
    const struct {
        int id;
        const char* page;
    } cases[] = {
        { 26, "http://velsor.example/alpha/faq" },
        { 27, "http://velsor.example/alpha/feedback" },
        { 28, "http://velsor.example/alpha/tour" },
        { 29, "http://velsor.example/alpha/" },
        { 32, "http://velsor.example/alpha/content" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Send(c.id);
        EXPECT_EQ((std::vector<std::string> { c.page }), Navigated());
    }
}

// Without a thumbnail clicked the item commands open the maker's home; with
// an item selected, the item's click-through address.
TEST_F(Commands, ItemCommandsOpenTheirTarget)
{
    ShowPeltonResults();
    const std::string item1 =
        std::string(kRedirectBase) + "r=http://shop.example%2Ffind%3Fitem%3Dred+car%26colour%3D%23c00&i=C7&m=srch";
    Send(5);
    Send(21);
    Send(2);
    EXPECT_EQ((std::vector<std::string> { "http://velsor.example", "http://velsor.example&h=y",
                                          "http://velsor.example" }),
              Navigated());

    EXPECT_EQ("", Run(L"external.SendItem(1);"));
    Send(5);
    Send(21);
    EXPECT_EQ((std::vector<std::string> { item1, item1 + "&h=y" }), Navigated());
    Send(2);
    ASSERT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ(item1, host.Main().Navigations()[0].url);
    EXPECT_EQ(static_cast<LONG>(navOpenInNewWindow), host.Main().Navigations()[0].flags);
}

TEST_F(Commands, HistoryAndClearing)
{
    ShowPeltonResults();
    results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"),
                                   "http://search.pelton.example/pelton/query?p=red+car&b=20"));
    host.Main().SetDocument(results->Document());
    host.Main().FireDocumentComplete("http://search.pelton.example/pelton/query?p=red+car&b=20");
    host.Page().ClearNavigations();
    const struct {
        int id;
        size_t refreshes;
        const char* count;
    } steps[] = {
        { 8, 1, "3" },   // back to the first search
        { 8, 1, "3" },   // nothing before it
        { 9, 2, "3" },   // forward again
        { 4, 3, "0" },   // cleared
        { 4, 4, "0" },   // cleared again: the search view still clears
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        Send(s.id);
        EXPECT_EQ(s.refreshes, BodyRefreshes());
        EXPECT_EQ(s.count, Eval(L"external.GetCount()"));
    }
    // The Homepage is not cleared.
    EXPECT_EQ("", Run(L"external.SetMode('Homepage');"));
    Send(4);
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
}

TEST_F(Commands, RefreshReloadsTheBodyAndTheCollections)
{
    EXPECT_EQ("", Run(L"external.SetMode('Homepage');"));
    ASSERT_EQ("3", Eval(L"external.GetCount()"));
    install.WriteCollection("db\\homepage.vlx", { InstallLayout::Default().homepage[0] });
    host.Page().ClearNavigations();
    Send(1);
    EXPECT_EQ(1u, BodyRefreshes());
    EXPECT_EQ("1", Eval(L"external.GetCount()"));
}

TEST_F(Commands, EnginesAndCategoriesChosen)
{
    // An engine: chosen by its place in the menu. lParam is nobody's query.
    Send(502, reinterpret_cast<LPARAM>("http://elsewhere.test/"));
    EXPECT_EQ("\"Orvik\"", Eval(L"external.GetEngineName()"));
    EXPECT_TRUE(host.Main().Navigations().empty());

    Send(701);
    EXPECT_EQ("1", Eval(L"external.GetModeNumber('Index')"));
    EXPECT_EQ("\"Sports\"", Eval(L"external.GetCategoryName()"));
    EXPECT_EQ("1", Eval(L"external.GetCount()"));
    EXPECT_EQ(1u, BodyRefreshes());
}

TEST_F(Commands, ToolbarToggles)
{
    Send(24);
    EXPECT_EQ("1", Eval(L"external.GetToolbar()"));
    std::string stored;
    ASSERT_TRUE(RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, kProductKey, "Toolbar", &stored));
    EXPECT_EQ("Yes", stored);
    Send(24);
    EXPECT_EQ("0", Eval(L"external.GetToolbar()"));
}

// Closing asks the browser to hide the bar by the class the product key
// names, or by the bar's own class when it names none.
TEST_F(Commands, CloseHidesTheBar)
{
    const struct {
        const char* name;
        const char* stored;
        const char* clsid;
    } cases[] = {
        { "own class", nullptr, "{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}" },
        { "registered class", "{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}", "{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            ASSERT_TRUE(SetProduct("barCLSID", c.stored));
        host.Main().ClearRecords();
        Send(17);
        ASSERT_EQ(1u, host.Main().BarRequests().size());
        const BarRequest& request = host.Main().BarRequests()[0];
        EXPECT_EQ(c.clsid, request.clsid);
        EXPECT_EQ(VT_BOOL, request.showType);
        EXPECT_FALSE(request.show);
        EXPECT_EQ(VT_BOOL, request.sizeType);
    }
}

// Delete in the search view asks about it and clears it; a saved search
// opened before, and held still, keeps its file.
TEST_F(Commands, DeletingASavedSearchAsksFirst)
{
    install.WriteCollection("db\\save\\red cars.vlx", InstallLayout::Default().homepage, "red cars");
    OpenSavedSearch("red cars");
    ShowPeltonResults();
    catcher.QueueButtons({ IDNO, IDYES });
    Send(18);
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_EQ(0u, BodyRefreshes());
    Send(18);
    EXPECT_EQ("0", Eval(L"external.GetCount()"));
    EXPECT_EQ(1u, BodyRefreshes());
    ASSERT_EQ(2u, catcher.Count());
    for (const CaughtBox& box : catcher.Boxes()) {
        EXPECT_EQ("Are you sure you want to delete this saved search?", box.text);
        EXPECT_EQ("Confirm Delete", box.caption);
        EXPECT_EQ("Yes|No", box.buttons);
        EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), box.icon);
        EXPECT_EQ(IDNO, box.defaultButton);
        // A box is owned by the top window of the one given, the bar's.
        EXPECT_EQ(GetAncestor(BarWindow(), GA_ROOT), box.owner);
    }
    EXPECT_TRUE(FileExists(install.File("db\\save\\red cars.vlx")));
}

// The buttons of the page's toolbar: enabled by the view, pressed only when
// the toolbar is shown.
TEST_F(Commands, PageButtons)
{
    ShowPeltonResults();
    {
        CommandRecorder hidden(BarWindow());
        EXPECT_EQ("", Run(L"for (var b = 0; b <= 8; b++) external.PressButton(b);"));
        EXPECT_TRUE(hidden.Commands().empty());
    }

    ASSERT_TRUE(SetProduct("Toolbar", "Yes"));
    LoadSettings();
    const struct {
        const wchar_t* mode;
        const char* enabled;           // IsButtonEnabled(0) .. (8)
        std::vector<WPARAM> sent;      // PressButton(0) .. (8)
    } cases[] = {
        { L"Search", "0,0,1,1,1,1,1,0,0", { 8, 23, 1, 7, 6, 4, 9 } },
        { L"Homepage", "0,0,1,1,1,1,0,0,0", { 23, 1, 7, 6 } },
        { L"Index", "0,0,1,1,1,1,0,0,0", { 23, 1, 7, 6 } },
        { L"Load", "0,0,1,1,1,0,0,0,0", { 23, 1, 7 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.mode)));
        EXPECT_EQ("", Run(std::wstring(L"external.SetMode('") + c.mode + L"');"));
        EXPECT_EQ("\"" + std::string(c.enabled) + "\"",
                  Eval(L"var e = []; for (var b = 0; b <= 8; b++) e.push(external.IsButtonEnabled(b)); e.join()"));
        CommandRecorder pressed(BarWindow());
        EXPECT_EQ("", Run(L"for (var b = 0; b <= 8; b++) external.PressButton(b);"));
        EXPECT_EQ(c.sent, pressed.Commands());
    }
}

TEST_F(Commands, NothingWithoutTheBrowsers)
{
    page->Close();
    external.Reset();
    CloseAndRelease();
    MakeBar();
    SiteOptions options;
    options.serviceProvider = false;
    ASSERT_EQ(S_OK, Site(host.MakeSite(options)));
    host.Page().ClearNavigations();
    Send(24);
    Send(701);
    EXPECT_EQ(0, settings->GetToolbar());
    EXPECT_EQ(0u, BodyRefreshes());
}

}  // namespace
