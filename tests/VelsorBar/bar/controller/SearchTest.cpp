// Search results through the engine plug-ins: the real Pelton plug-in over
// its fixture page, and the scripted plug-ins for every way a plug-in can
// answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ControllerFixture.h"
#include "ParseCollection.h"
#include "install/ScriptedPluginProbe.h"
#include "plugin/PluginLoader.h"
#include "system/WorkingFolder.h"

namespace {

// Gives the tests below the ControllerFixture setup and declares nothing of its own.
class SearchResults : public ControllerFixture {};

}  // namespace

TEST_F(SearchResults, PeltonFixturePageBecomesTheSearchView)
{
    CCollectionManager manager;
    // The manager starts in the Homepage mode, so the kSearch mode checked later can only come
    // from CollectSearchResults switching the mode itself.
    manager.SetModeHomepage();
    HtmlDocument page(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage);
    int engine = -1;
    // FindEngineForURL answers 1 and writes the index of the Pelton engine into engine for the
    // fixture page's address; that same index is then handed to CollectSearchResults, as the view
    // would do.
    ASSERT_EQ(1, manager.FindEngineForURL(kPeltonPage, engine));
    ASSERT_EQ(kPelton, engine);

    EXPECT_EQ(1, manager.CollectSearchResults(page.Document(), engine, kPeltonPage));

    // Every object the page handed out must be released by now, and the engine's library must be
    // unloaded again once its results were copied.
    EXPECT_TRUE(page.AllReleased());
    EXPECT_FALSE(LibraryLoaded(install.File("Pelton.dll")));
    EXPECT_EQ(CCollectionManager::kSearch, manager.GetMode());
    int count = -1;
    // GetCount answers the number of items and also writes it into count, so both are checked.
    EXPECT_EQ(3, manager.GetCount(count));
    EXPECT_EQ(3, count);
    const char* pages[] = { "http://www.redcar.example/models list.html", "http://shop.example/find",
                            "http://www.club.example/" };
    // Titles keep the numbers the page gives them (11, 12, 14), and the third is cut short with
    // "...".
    const char* titles[] = { "11. Red Car Models", "12.  car", "14. Red Car Owners Cl..." };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i], ItemText(manager, CCollectionManager::kPageURLField, i));
        EXPECT_EQ(titles[i], ItemText(manager, CCollectionManager::kTitleField, i));
    }
    EXPECT_EQ("red car", Text(manager.GetSearchTitle()));
    EXPECT_EQ("Pelton", Text(manager.GetResultEngineName()));
    const std::string query = "http://search.pelton.example/pelton/query?p=red+car&b=";
    // The next and previous pages are the same query with the offset b changed: 20 for the next
    // page, 0 for the previous one.
    EXPECT_EQ(query + "20", Text(manager.GetNextPageURL()));
    EXPECT_EQ(query + "0", Text(manager.GetPrevPageURL()));
    // The newest entry of the search history, with the page as its address.
    CParseCollection* shown = manager.GetCurrentCollection();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(eSearch, shown->GetType());
    EXPECT_STREQ(kPeltonPage, shown->GetCollectionURL());
    // This is the first entry of the search history, so there is nothing to go back to; no message
    // box was shown either.
    EXPECT_EQ(0, manager.CanGoBack());
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(SearchResults, ItemTextsOfEveryField)
{
    CCollectionManager manager;
    HtmlDocument page(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage);
    ASSERT_EQ(1, manager.CollectSearchResults(page.Document(), kPelton, kPeltonPage));

    const std::string club = "http://www.club.example/";
    const std::string models = "http://www.redcar.example%2Fmodels+list.html";
    const std::string image = std::string(kImageBase) + "i=" + kClient + "&r=";
    const std::string redirect = std::string(kRedirectBase) + "r=";
    const std::string query = "http://search.pelton.example/pelton/query?p=red+car&b=";
    // Each case is a field number, an item number and the text ItemText must give. Field 0 is the
    // title, 1 the redirect link, 2 the image link, 3 the description ending in the engine's name,
    // 4 the next page for item -1 and the previous page for any other item, even one past the
    // last, and 5 the page address.
    const struct {
        int field;
        int item;
        std::string text;
    } cases[] = {
        { 0, 0, "11. Red Car Models" },
        // Cut to the width of a thumbnail.
        { 0, 2, "14. Red Car Owners Cl..." },
        { 1, 0, redirect + models + "&i=C7&m=srch" },
        { 1, 2, redirect + "http://www.club.example%2F&i=C7&m=srch" },
        // The last item shown carries the search, the engine and the count.
        { 2, 0, image + models + "&m=srch" },
        { 2, 2, image + "http://www.club.example%2F&m=srch&q=red%20car&e=Pelton&o=3" },
        { 3, 0, "Every red car model of the year, with pictures. http://www.redcar.example/models list.html\n- Pelton" },
        { 3, 2, "Meetings, rallies and a forum." + club + "\n- Pelton" },
        { 4, -1, query + "20" },
        { 4, 0, query + "0" },
        { 4, 7, query + "0" },
        { 5, 0, "http://www.redcar.example/models list.html" },
        { 5, 2, club },
        // No such item, no such field.
        { 0, 3, "" },
        { 5, -1, "" },
        { 6, 0, "" },
        { -1, 0, "" },
    };
    // Fields outside 0 to 5, items past the last one and item -1 outside field 4 all give an empty
    // text.
    for (const auto& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + ", item " + std::to_string(c.item));
        EXPECT_EQ(c.text, ItemText(manager, c.field, c.item));
    }
    // A collection just made by a search counts as new.
    EXPECT_EQ(1, manager.IsNew());
}

TEST_F(SearchResults, ScriptedPluginIsCalledAsTheContractSays)
{
    // The probe holds Scripted.dll and records what the manager passes to it and how often; Ok
    // must hold before its record means anything.
    ScriptedPluginProbe probe(install.File("Scripted.dll"));
    ASSERT_TRUE(probe.Ok());
    CCollectionManager manager;
    const std::string url = ScriptedPage("three", "red+car");

    EXPECT_EQ(1, Search(manager, kThree, url));

    const ScriptedPluginRecord& record = probe.Record();
    EXPECT_EQ(1, record.collectCalls);
    // The manager hands the plug-in its engine record with the engine's name, the browser version
    // from the settings, the page's address and a page length above zero.
    EXPECT_EQ(1, record.engineGiven);
    EXPECT_STREQ("Scripted", record.engineName);
    EXPECT_EQ(settings->GetIEVersion(), record.ieVersion);
    EXPECT_STREQ(url.c_str(), record.pageURL);
    EXPECT_GT(record.pageLength, 0);
    // The plug-in's collection was released once its items were copied.
    EXPECT_EQ(1, record.releaseCalls);
    // One Release for the one Collect leaves no collection of the plug-in alive.
    EXPECT_EQ(0, record.liveCollections);
    EXPECT_EQ("2. Site 2", ItemText(manager, CCollectionManager::kTitleField, 1));
    EXPECT_EQ("http://scripted.test/find?page=next", Text(manager.GetNextPageURL()));
    EXPECT_EQ("http://scripted.test/find?page=prev", Text(manager.GetPrevPageURL()));
}

TEST_F(SearchResults, EachSearchReleasesThePluginCollectionAndThePage)
{
    ScriptedPluginProbe probe(install.File("Scripted.dll"));
    ASSERT_TRUE(probe.Ok());
    CCollectionManager manager;
    const struct {
        int engine;
        const char* path;
        int result;
    } searches[] = {
        { kThree, "three", 1 }, { kZero, "zero", 1 }, { kFails, "fails", 0 },
        { kNull, "null", 1 },   { kOtherCase, "othercase", 1 }, { kThree, "three", 1 },
    };
    // Counted by hand, because every search below must call Collect exactly once and Release
    // exactly once, whether the plug-in answered with items, with none, with a NULL collection or
    // with a failure.
    int calls = 0;
    for (const auto& s : searches) {
        SCOPED_TRACE(s.path);
        HtmlDocument page("<HTML><BODY><P>Results</P></BODY></HTML>", ScriptedPage(s.path, "x"));
        // kFails is the only engine here whose search answers 0; the check on releaseCalls shows
        // that its collection is still released.
        EXPECT_EQ(s.result, manager.CollectSearchResults(page.Document(), s.engine, ScriptedPage(s.path, "x").c_str()));
        ++calls;
        EXPECT_EQ(0, page.LiveObjects());
        EXPECT_TRUE(page.AllReleased());
        EXPECT_EQ(calls, probe.Record().collectCalls);
        EXPECT_EQ(calls, probe.Record().releaseCalls);
        EXPECT_EQ(0, probe.Record().liveCollections);
    }
    // A library the probe does not hold is gone after its search.
    EXPECT_EQ(1, Search(manager, kGeneric, ScriptedPage("generic", "x")));
    EXPECT_FALSE(LibraryLoaded(install.File("Generic.dll")));
}

TEST_F(SearchResults, SamePageTwiceIsCollectedOnce)
{
    ScriptedPluginProbe probe(install.File("Scripted.dll"));
    ASSERT_TRUE(probe.Ok());
    CCollectionManager manager;
    const std::string url = ScriptedPage("three", "red");
    ASSERT_EQ(1, Search(manager, kThree, url));
    CParseCollection* first = manager.GetCurrentCollection();
    // Another view is shown, so the repeated search must both switch back to the search mode and
    // skip collecting.
    manager.SetModeIndex();

    EXPECT_EQ(1, Search(manager, kThree, url));

    // The same address as the shown search is not collected again: Collect is still at one call,
    // the shown collection is the first one and the history has no second entry.
    EXPECT_EQ(1, probe.Record().collectCalls);
    EXPECT_EQ(CCollectionManager::kSearch, manager.GetMode());
    EXPECT_EQ(first, manager.GetCurrentCollection());
    EXPECT_EQ(0, manager.CanGoBack());
    // The address is compared exactly: other capitals are another page.
    EXPECT_EQ(1, Search(manager, kThree, ScriptedPage("three", "Red")));
    // The address with a capital R is collected anew and adds a history entry, and its title comes
    // from that address.
    EXPECT_EQ(2, probe.Record().collectCalls);
    EXPECT_EQ(1, manager.CanGoBack());
    EXPECT_EQ("Red", Text(manager.GetSearchTitle()));
}

TEST_F(SearchResults, CollectGenericOnlyInItsOwnCapitalsUsesTheGenericLibrary)
{
    ScriptedPluginProbe scripted(install.File("Scripted.dll"));
    ScriptedPluginProbe generic(install.File("Generic.dll"));
    ASSERT_TRUE(scripted.Ok());
    ASSERT_TRUE(generic.Ok());
    CCollectionManager manager;
    int count = 0;

    // The kGeneric engine goes to Generic.dll, which answers four items here, while Scripted.dll
    // is not called at all.
    EXPECT_EQ(1, Search(manager, kGeneric, ScriptedPage("generic", "a")));
    EXPECT_EQ(1, generic.Record().collectCalls);
    EXPECT_EQ(0, scripted.Record().collectCalls);
    EXPECT_EQ(4, manager.GetCount(count));
    // The generic library is handed the engine's own record.
    EXPECT_STREQ("Scripted", generic.Record().engineName);

    // The kOtherCase engine goes to Scripted.dll instead, which answers five items; neither
    // library keeps a collection alive afterwards.
    EXPECT_EQ(1, Search(manager, kOtherCase, ScriptedPage("othercase", "b")));
    EXPECT_EQ(1, generic.Record().collectCalls);
    EXPECT_EQ(1, scripted.Record().collectCalls);
    EXPECT_EQ(5, manager.GetCount(count));
    EXPECT_EQ(0, generic.Record().liveCollections);
    EXPECT_EQ(0, scripted.Record().liveCollections);
}

TEST_F(SearchResults, LibraryWithoutReleaseIsRefusedUncalledAndUnloaded)
{
    {
        ScriptedPluginProbe probe(install.File("NoRelease.dll"));
        ASSERT_TRUE(probe.Ok());
        CCollectionManager manager;
        manager.SetModeHomepage();
        // A library without Release answers 0 without Collect ever being called, and the view and
        // the search collection stay as they were.
        EXPECT_EQ(0, Search(manager, kNoRelease, ScriptedPage("norelease", "a")));
        EXPECT_EQ(0, probe.Record().collectCalls);
        EXPECT_EQ(CCollectionManager::kHomepage, manager.GetMode());
        EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kSearch));
    }
    // Run again after the probe let go of the library: the refused library is not left loaded.
    CCollectionManager manager;
    EXPECT_EQ(0, Search(manager, kNoRelease, ScriptedPage("norelease", "a")));
    EXPECT_FALSE(LibraryLoaded(install.File("NoRelease.dll")));
}

// Nothing collected: mode, collections and titles stay, and nobody is told.
TEST_F(SearchResults, FailuresChangeNothingAndStayQuiet)
{
    ScriptedPluginProbe probe(install.File("Scripted.dll"));
    ASSERT_TRUE(probe.Ok());
    const struct {
        const char* name;
        int engine;
        std::string url;
        bool withDocument;
        // Of the five cases only kFails reaches the plug-in's Collect; the others stop before the
        // plug-in is called.
        int collectCalls;  // of Scripted.dll
    } cases[] = {
        { "Collect answers 0", kFails, ScriptedPage("fails", "b"), true, 1 },
        { "no library", kMissing, ScriptedPage("missing", "b"), true, 0 },
        { "no engine name", kNoName, ScriptedPage("noname", "b"), true, 0 },
        { "no such engine", 99, ScriptedPage("three", "b"), true, 0 },
        { "no document", kThree, ScriptedPage("three", "b"), false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCollectionManager manager;
        // A successful search with the title "a" sets up the state the failing call must leave
        // exactly as it is.
        ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "a")));
        CParseCollection* before = manager.GetCurrentCollection();
        const int callsBefore = probe.Record().collectCalls;
        manager.SetModeHomepage();
        // The message boxes are counted from here on, so only the failing call's boxes count.
        catcher.Clear();

        HtmlDocument page("<HTML><BODY></BODY></HTML>", c.url);
        // The last case passes no document at all, with an engine and an address that would
        // otherwise succeed.
        EXPECT_EQ(0, manager.CollectSearchResults(c.withDocument ? page.Document() : nullptr, c.engine, c.url.c_str()));

        EXPECT_TRUE(page.AllReleased());
        EXPECT_EQ(c.collectCalls, probe.Record().collectCalls - callsBefore);
        // Even a failing Collect is followed by its Release.
        EXPECT_EQ(probe.Record().collectCalls, probe.Record().releaseCalls);
        EXPECT_EQ(0, probe.Record().liveCollections);
        EXPECT_EQ(CCollectionManager::kHomepage, manager.GetMode());
        EXPECT_EQ(before, manager.GetCollection(CCollectionManager::kSearch));
        manager.SetModeSearch();
        // The title is checked in the search mode, since outside it GetSearchTitle gives no title.
        EXPECT_EQ("a", Text(manager.GetSearchTitle()));
        EXPECT_EQ(0, manager.CanGoBack());
        EXPECT_EQ(0u, catcher.Count());
    }
}

// A plug-in that succeeds without items: the new title goes over the
// results shown before, and the history gains no entry.
TEST_F(SearchResults, NoItemsChangeOnlyTheTitleAndTheMode)
{
    const struct {
        const char* name;
        int engine;
        const char* path;
    } cases[] = {
        { "no items", kZero, "zero" },
        { "NULL collection", kNull, "null" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCollectionManager manager;
        ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "before")));
        CParseCollection* before = manager.GetCurrentCollection();
        manager.SetModeIndex();

        // Both engines answer 1: kZero returns no items and kNull returns a NULL collection.
        EXPECT_EQ(1, Search(manager, c.engine, ScriptedPage(c.path, "after")));

        EXPECT_EQ(CCollectionManager::kSearch, manager.GetMode());
        EXPECT_EQ(before, manager.GetCurrentCollection());
        EXPECT_EQ("after", Text(manager.GetSearchTitle()));
        EXPECT_EQ(0, manager.CanGoBack());
        EXPECT_EQ(0, manager.CanGoForward());
    }
    // With nothing shown before there is nothing to show.
    CCollectionManager manager;
    // A fresh manager has no search shown, so an empty result leaves no collection and
    // GetSearchTitle gives NULL, not the new title.
    EXPECT_EQ(1, Search(manager, kZero, ScriptedPage("zero", "after")));
    EXPECT_EQ(nullptr, manager.GetCurrentCollection());
    EXPECT_EQ(nullptr, manager.GetSearchTitle());
}

TEST_F(SearchResults, PageWithoutTheTitleArgumentGivesAnEmptyTitle)
{
    CCollectionManager manager;
    // The address has no search argument, so the title is an empty text, while the three items are
    // still collected.
    EXPECT_EQ(1, Search(manager, kThree, "http://find.scripted.test/three?other=x"));
    EXPECT_EQ("", Text(manager.GetSearchTitle()));
    EXPECT_EQ(3, manager.GetCollection(CCollectionManager::kSearch)->GetCount());
}

// Without Release every search would leave the plug-in's whole collection
// behind: the heap must not grow once the history is full.
TEST_F(SearchResults, RepeatedSearchesDoNotGrowTheHeap)
{
    const std::string pelton = HtmlFixture("EnginesDll/Pelton/fixtures/results.html");
    const std::string scripted = "<HTML><BODY><P>Results</P></BODY></HTML>";
    const struct {
        const char* name;
        int engine;
        const std::string& html;
        std::string pages[2];
    } cases[] = {
        { "Pelton", kPelton, pelton, { kPeltonPage, "http://search.pelton.example/pelton/query?p=red+car&b=20" } },
        { "Scripted", kThree, scripted, { ScriptedPage("three", "a"), ScriptedPage("three", "b") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCollectionManager manager;
        // Pages alternate between two addresses, because a search of the address already shown is
        // not collected again and would hide a leak.
        auto searchTimes = [&](int times) {
            for (int i = 0; i < times; ++i) {
                HtmlDocument page(c.html, c.pages[i % 2]);
                ASSERT_EQ(1, manager.CollectSearchResults(page.Document(), c.engine, c.pages[i % 2].c_str()));
                ASSERT_EQ(0, page.LiveObjects());
            }
        };
        // Twelve searches first fill the ten-entry history, so from here on each search drops an
        // old entry as it adds a new one, and the heap can be measured at a steady state.
        searchTimes(12);
        const size_t before = HeapBytesInUse();
        searchTimes(20);
        EXPECT_EQ(before, HeapBytesInUse());
    }
}

// Without an installation folder the library's name alone would send the
// loader along its search path, the working folder included, and run
// whatever it found there: no plug-in is loaded then.
TEST_F(SearchResults, NoPluginIsLoadedWithoutAnInstallationFolder)
{
    // An empty SysPath leaves the settings without an installation folder; LoadSettings is needed
    // so the managers below read it.
    ASSERT_TRUE(SetProduct("SysPath", ""));
    LoadSettings();
    // The installation's files are all in the working folder, the engine
    // file included; none of them is read, so the page is not recognised
    // either.
    WorkingFolder folder(install.SysPath());
    ASSERT_TRUE(folder.Moved());
    CCollectionManager manager;
    manager.SetModeHomepage();
    const std::string page = ScriptedPage("three", "a");
    int engine = -1;
    // The engine file is not read, so even the scripted page's address matches no engine.
    EXPECT_EQ(0, manager.FindEngineForURL(page.c_str(), engine));

    EXPECT_EQ(0, Search(manager, kThree, page));
    EXPECT_EQ(0, Search(manager, kGeneric, ScriptedPage("generic", "a")));

    // Both refused searches leave the Homepage view and no search collection, and Scripted.dll was
    // never loaded.
    EXPECT_EQ(CCollectionManager::kHomepage, manager.GetMode());
    EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kSearch));
    EXPECT_FALSE(LibraryLoaded(install.File("Scripted.dll")));
}
