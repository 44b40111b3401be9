/*
 * Builds the test installation, with the default engines plus scripted engine records and their
 * libraries, and offers helpers that drive a CCollectionManager. Search and CollectLinks each
 * build a small HTML page, run one collection call on it, and then expect every reference to that
 * page to have been released. ItemText and MenuEntries turn the manager's text and a Win32 menu
 * into plain strings for comparison.
 */
#include "ControllerFixture.h"

#include <vector>

#include "html/HtmlSelection.h"

void ControllerFixture::SetUp()
{
    // The base setup runs first, so the install folder exists before the engine list is written
    // into it.
    InstallFixture::SetUp();
    std::vector<PluginSettings> engines = InstallLayout::Default().engines;
    // Each record starts with url, q and name, and the extra pairs are appended after them in the
    // order given.
    auto scripted = [](const char* path, const char* name, PluginSettings more) {
        PluginSettings record = { { "url", std::string("find.scripted.test/") + path }, { "q", "q" },
                                  { "name", name } };
        record.insert(record.end(), more.begin(), more.end());
        return record;
    };
    engines.push_back(scripted("three", "Scripted", { { "ele", "3" }, { "sec", "paging" } }));
    engines.push_back(scripted("zero", "Scripted", { { "ele", "0" } }));
    engines.push_back(scripted("fails", "Scripted", { { "ele", "2" }, { "sec", "fail" } }));
    engines.push_back(scripted("null", "Scripted", { { "ele", "2" }, { "sec", "null" } }));
    engines.push_back(scripted("norelease", "NoRelease", { { "ele", "2" } }));
    engines.push_back(scripted("generic", "Scripted", { { "ele", "4" }, { "fnc", "CollectGeneric" } }));
    engines.push_back(scripted("othercase", "Scripted", { { "ele", "5" }, { "fnc", "collectGeneric" } }));
    engines.push_back(scripted("missing", "Missing", { { "ele", "2" } }));
    // This record has no "name" pair, so it names no plugin library.
    engines.push_back({ { "url", "find.scripted.test/noname" }, { "q", "q" }, { "ele", "2" } });
    install.WriteEngines(engines);
    // Only Scripted, NoRelease and Generic (a copy of Scripted) are copied, so the "Missing"
    // engine's library is absent.
    install.CopyPlugin("Scripted");
    install.CopyPlugin("NoRelease");
    install.CopyPlugin("Scripted", "Generic");
}

std::string ControllerFixture::ScriptedPage(const std::string& path, const std::string& query)
{
    return "http://find.scripted.test/" + path + "?q=" + query;
}

int ControllerFixture::Search(CCollectionManager& manager, int engine, const std::string& url)
{
    HtmlDocument page("<HTML><BODY><P>Results</P></BODY></HTML>", url);
    int result = manager.CollectSearchResults(page.Document(), engine, url.c_str());
    // This check runs after CollectSearchResults returns, so any page reference still held by the
    // manager fails the test.
    EXPECT_TRUE(page.AllReleased()) << url;
    return result;
}

int ControllerFixture::CollectLinks(CCollectionManager& manager, const std::string& second)
{
    HtmlDocument page("<HTML><BODY><P>Links</P></BODY></HTML>", kLinksPage);
    HtmlSelection selection(page);
    selection.SelectText("<A href=\"http://www.first.example/\">one</A> <A href=\"" + second + "\">two</A>");
    int result = manager.CollectVisualLinks(page.Document(), 0, kLinksPage);
    EXPECT_TRUE(page.AllReleased());
    return result;
}

std::string ControllerFixture::ItemText(CCollectionManager& manager, int field, int i)
{
    // The text starts non-empty, so a GetItemText call that leaves it unchanged shows up as that
    // text.
    CString text("0xdeadbeef");
    manager.GetItemText(field, i, text);
    return text.Text();
}

std::vector<std::string> ControllerFixture::MenuEntries(HMENU menu)
{
    std::vector<std::string> entries;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[100] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        const bool checked = (GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) != 0;
        // For example, the second item with ID 701 and a check mark gives "Sports 701 checked".
        entries.push_back(std::string(text) + " " + std::to_string(GetMenuItemID(menu, i)) + (checked ? " checked" : ""));
    }
    return entries;
}
