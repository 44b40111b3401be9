// Send to a Friend from a thumbnail's menu, as far as the mail client: the
// mail module Postrel.dll and the fake Simple MAPI library in the bar's
// installation (mapi/FakeMapi.h), whose record keeps the bytes of the page
// each mail attached.
#include "ExternalFixture.h"

#include <functional>

#include "mapi/FakeMapi.h"
#include "process/Environment.h"
#include "record/RecordFile.h"
#include "ui/UiDriver.h"

namespace {

constexpr DWORD kWait = 15000;

// The default mail client is neither of the Outlooks: an item's mail goes
// through Simple MAPI, on a thread of its own. The template writes an
// item's click-through address, which names the item's page and the kind
// of its view.
class SendItem : public ExternalFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "", "Tern Mail"));
        ExternalFixture::SetUp();
        ASSERT_TRUE(CopyFileA(BinPath("Postrel.dll").c_str(), install.File("Postrel.dll").c_str(), FALSE));
        ASSERT_TRUE(
            CopyFileA((FakeMapiFolder("full") + "mapi32.dll").c_str(), install.File("mapi32.dll").c_str(), FALSE));
        ASSERT_TRUE(WriteFileBytes(install.File("tmail.html"), "$r"));
        ShowPeltonResults();
    }

    // The page each mail sent meanwhile attached, once the mail threads have
    // ended.
    std::vector<std::string> PagesMailed(const MapiScript& mapi, LONG countBefore)
    {
        EXPECT_TRUE(CountIs(countBefore));
        std::vector<std::string> pages;
        for (const RecordEntry& send : EntriesOf(mapi.Record(), "MAPISendMail")) {
            EXPECT_EQ("\"Velsor mail\"", send.Get("msg.lpszSubject"));
            pages.push_back(send.Get("file0.content"));
        }
        return pages;
    }
};

// The search view and the Homepage hold three items each, so that the item
// at the same place in the view shown could be mailed as well: the mail
// takes the item chosen, from the view it was chosen in, whichever view
// shows when the command runs (the view changes while the menu is up).
TEST_F(SendItem, TheMailIsOfTheItemChosenInTheViewItWasChosenIn)
{
    const auto mailed = [](const char* site, const char* kind) {
        return Quoted((std::string(kRedirectBase) + "r=http://" + site + "%2F&amp;i=C7&amp;m=" + kind).c_str());
    };
    const std::string clubResult = mailed("www.club.example", "srch");
    const std::string recipesSite = mailed("www.recipes.example", "hmpg");
    const std::string mapsSite = mailed("www.maps.example", "hmpg");
    const struct {
        const char* name;
        const wchar_t* view;
        const wchar_t* menu;  // the page's call that opens the item's menu
        std::function<void()> meanwhile;
        const wchar_t* shownAfter;  // the view shown when the command ran
        std::string page;
    } rows[] = {
        { "a search result", L"Search", L"external.ShowItemMenu(20, 30, 2);", nullptr, L"Search", clubResult },
        { "a search result, the Homepage shown meanwhile", L"Search", L"external.ShowItemMenu(20, 30, 2);",
          [this] { Mode(L"Homepage"); }, L"Homepage", clubResult },
        { "a Homepage site", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", nullptr, L"Homepage", recipesSite },
        { "a Homepage site, a result page completes meanwhile", L"Homepage", L"external.ShowItemMenu(20, 30, 2);",
          [this] { EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage)); }, L"Search", mapsSite },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Mode(row.view);
        ASSERT_EQ("3", Eval(L"external.GetCount()"));
        MapiScript mapi;
        ScopedEnvironment environment(mapi.Environment());
        const LONG countBefore = ServerObjectCount.Value();

        UiDriver ui;
        UiMenu& menu = ui.Menu();
        if (row.meanwhile)
            menu.Do(row.meanwhile);
        menu.Choose(30);
        EXPECT_EQ("", Run(row.menu));
        EXPECT_EQ(0u, ui.PendingMenus());

        EXPECT_EQ(std::vector<std::string>{ row.page }, PagesMailed(mapi, countBefore));
        EXPECT_TRUE(ui.Boxes().empty());
        EXPECT_EQ("1", Eval(std::wstring(L"external.GetModeNumber('") + row.shownAfter + L"')"));
        EXPECT_EQ("3", Eval(L"external.GetCount()"));
    }
}

}  // namespace
