// The view controller's modes, collections and histories, and what it reads
// from the installation when it starts.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "CollectionType.h"
#include "ControllerFixture.h"
#include "IndexCollection.h"
#include "ParseCollection.h"
#include "html/HtmlSelection.h"
#include "kit/UniqueHandle.h"
#include "plugin/PluginLoader.h"
#include "res/DialogIds.h"
#include "ui/UiDriver.h"

namespace {

// Gives the view tests the ControllerFixture setup and a few helpers for filling histories,
// reading the page address and writing the mail client.
class View : public ControllerFixture {
protected:
    // Two searches and two link collections: both histories stand at their
    // newest entry.
    void FillHistories(CCollectionManager& manager)
    {
        // The search history ends up with the titles "first" then "second", and the links history
        // with the default links page then third.example; each history has one entry to go back
        // to.
        ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "first")));
        ASSERT_EQ(1, Search(manager, kGeneric, ScriptedPage("generic", "second")));
        ASSERT_NE(0, CollectLinks(manager));
        ASSERT_NE(0, CollectLinks(manager, "http://www.third.example/"));
    }

    // The page address, as a Homepage loaded without its file takes it.
    std::string PageAddress(CCollectionManager& manager)
    {
        const std::string homepage = install.File("db\\homepage.vlx");
        const std::string saved = homepage + ".saved";
        // The Homepage file is moved aside only for the reload, so the collection is built without
        // it and keeps the address from SetPageURL; it is moved back before the address is read.
        MoveFileA(homepage.c_str(), saved.c_str());
        manager.ReloadIndexAndHomepage();
        MoveFileA(saved.c_str(), homepage.c_str());
        return manager.GetCollection(CCollectionManager::kHomepage)->GetCollectionURL();
    }

    bool SetMailClient(const char* name)
    {
        // Writes the default value of the mail clients key in the sandboxed registry; the manager
        // reads this value as the default client's name.
        return RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "", name);
    }
};

std::string ModeName(int mode)
{
    // Used for trace messages only.
    return "mode " + std::to_string(mode);
}

}  // namespace

TEST_F(View, StartsInTheStoredMode)
{
    // The stored letter gives the mode: V 0, S 1, I 2, H 3, L 4. Any other letter, a lowercase one
    // or an empty value falls back to 1, the search mode.
    const struct {
        const char* letter;
        int mode;
    } cases[] = {
        { "V", 0 }, { "S", 1 }, { "I", 2 }, { "H", 3 }, { "L", 4 }, { "X", 1 }, { "v", 1 }, { "", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.letter + "\"");
        ASSERT_TRUE(SetProduct("Mode", c.letter));
        LoadSettings();
        CCollectionManager manager;
        EXPECT_EQ(c.mode, manager.GetMode());
    }
}

// Reads the engine, index and Homepage files of the installation: the index has two categories
// with "News" shown first, and the Homepage has three sites.
TEST_F(View, ReadsTheInstallationWhenItStarts)
{
    ASSERT_TRUE(SetProduct("Engine", "tamsel"));
    LoadSettings();
    CCollectionManager manager;

    CParseCollection* index = manager.GetCollection(CCollectionManager::kIndex);
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(eIndex, index->GetType());
    EXPECT_EQ(2, index->GetCount());
    EXPECT_EQ("News", Text(manager.GetCategoryName()));
    CParseCollection* homepage = manager.GetCollection(CCollectionManager::kHomepage);
    ASSERT_NE(nullptr, homepage);
    EXPECT_EQ(eHomepage, homepage->GetType());
    EXPECT_STREQ("Homepage", homepage->GetEngineName());
    EXPECT_EQ(3, homepage->GetCount());
    EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kSearch));
    EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kVisualLinks));
    EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kLoad));

    // The stored engine "tamsel" is found under its own name "Tamsel" at index 1; the menu has no
    // engine at index 3, so its address is empty.
    EXPECT_EQ(1, manager.GetCurrentEngine());
    EXPECT_EQ("Tamsel", Text(manager.GetCurrentEngineName()));
    EXPECT_EQ("http://search.orvik.example/web?query=", Text(manager.GetMenuEngineURL(2)));
    EXPECT_EQ("", Text(manager.GetMenuEngineURL(3)));
    int engine = -1;
    EXPECT_EQ(1, manager.FindEngineForURL("http://search.orvik.example/web?query=x", engine));
    EXPECT_EQ(kOrvik, engine);
    engine = -1;
    // An address no engine knows answers 0 and also sets engine to 0, not to -1.
    EXPECT_EQ(0, manager.FindEngineForURL("http://www.unknown.example/", engine));
    EXPECT_EQ(0, engine);
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(View, MissingFilesLeaveEmptyCollectionsAndMenus)
{
    ASSERT_TRUE(DeleteFileA(install.File("engines.cfg").c_str()));
    ASSERT_TRUE(DeleteFileA(install.File("db\\homepage.vlx").c_str()));
    ASSERT_TRUE(DeleteFileA(install.File("db\\index\\index.txt").c_str()));
    CCollectionManager manager;

    // Only the missing Homepage is told, once.
    ASSERT_EQ(1u, catcher.Count());
    EXPECT_NE(std::string::npos, catcher.Boxes()[0].text.find("homepage.vlx"));
    EXPECT_EQ(0, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
    EXPECT_EQ(0, manager.GetCollection(CCollectionManager::kIndex)->GetCount());
    EXPECT_EQ("", Text(manager.GetCategoryName()));
    EXPECT_EQ("", Text(manager.GetCurrentEngineName()));
    int engine = -1;
    EXPECT_EQ(0, manager.FindEngineForURL(kPeltonPage, engine));
    MenuHandle menu(CreatePopupMenu());
    // Without engines or categories, both menu fills answer 0 and add nothing to the menu.
    EXPECT_EQ(0, manager.FillEngineMenu(menu.Get(), MF_STRING, 500));
    EXPECT_EQ(0, manager.FillCategoryMenu(menu.Get(), MF_STRING, 700));
    EXPECT_EQ(0, GetMenuItemCount(menu.Get()));
}

TEST_F(View, MenusListEnginesAndCategoriesWithTheShownOneChecked)
{
    install.WriteMenuEngines({ "Orvik", "Pelton", "Tamsel" });
    install.WriteIndex({ { "News", {} }, { "", {} }, { "Sports", {} } });
    // Category 2 is selected so that the category menu has a checked entry.
    CCollectionManager manager;
    manager.SelectCategory(2);

    MenuHandle engines(CreatePopupMenu());
    EXPECT_EQ(0, manager.FillEngineMenu(engines.Get(), MF_STRING, 500));
    // Each entry shows its name and its id, counted from the id given (500, 501, 502); the engine
    // at index 1, Pelton here, is checked.
    EXPECT_EQ((std::vector<std::string>{ "Orvik 500", "Pelton 501 checked", "Tamsel 502" }), MenuEntries(engines.Get()));
    // A category without a name is left out; the others keep their ids.
    MenuHandle categories(CreatePopupMenu());
    EXPECT_EQ(0, manager.FillCategoryMenu(categories.Get(), MF_STRING, 700));
    EXPECT_EQ((std::vector<std::string>{ "News 700", "Sports 702 checked" }), MenuEntries(categories.Get()));
}

// An engine chosen from a menu is found again by its name, and by its place
// among the engines of that name, once the engines were read again in
// another order.
TEST_F(View, MenuEngineFoundByName)
{
    install.WriteMenuEngines({ "Orvik", "Pelton", "Tamsel", "Pelton" });
    CCollectionManager manager;
    const struct {
        const char* name;
        int occurrence;
        int found;
    } cases[] = {
        { "Orvik", 0, 0 },  { "Pelton", 0, 1 },  { "Tamsel", 0, 2 }, { "Pelton", 1, 3 }, { "Pelton", 2, -1 },
        { "Orvik", 1, -1 }, { "pelton", 0, -1 }, { "Zeb", 0, -1 },   { "", 0, -1 },      { nullptr, 0, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.name) + " " + std::to_string(c.occurrence));
        EXPECT_EQ(c.found, manager.FindMenuEngine(c.name, c.occurrence));
    }
}

// A view a command was chosen in stays held until another takes its place:
// a new search or new links, a move in the history, the view cleared,
// another saved search opened, another category shown. Another view shown,
// the Homepage read again or the same result page again keep it.
TEST_F(View, ChosenViewHeldUntilReplaced)
{
    install.WriteCollection("db\\save\\red cars.vlx", InstallLayout::Default().homepage, "red cars");
    // The answer for the Open dialog is set up before OpenSavedSearch shows it; the saved search
    // "red cars" holds the default Homepage sites.
    const auto openSaved = [](CCollectionManager& m) {
        UiDriver ui;
        ui.Dialog("Open").SetText(IDC_SAVED_NAME, "red cars").Press(IDOK);
        EXPECT_EQ(1, m.OpenSavedSearch(nullptr));
    };
    const struct {
        const char* name;
        int kind;
        std::function<void(CCollectionManager&)> meanwhile;
        // kind is the mode the view was chosen in (0 links, 1 search, 2 index, 3 Homepage, 4 saved
        // search), and held is what IsViewHeld must answer after meanwhile ran.
        int held;
    } cases[] = {
        { "search, nothing meanwhile", 1, nullptr, 1 },
        { "search, another view shown", 1, [](CCollectionManager& m) { m.SetModeHomepage(); }, 1 },
        { "search, the same page again", 1,
          [this](CCollectionManager& m) { Search(m, kGeneric, ScriptedPage("generic", "second")); }, 1 },
        { "search, a new search", 1,
          [this](CCollectionManager& m) { Search(m, kThree, ScriptedPage("three", "third")); }, 0 },
        { "search, back in the history", 1, [](CCollectionManager& m) { m.GoBack(); }, 0 },
        { "search, cleared", 1, [](CCollectionManager& m) { m.Clear(CCollectionManager::kSearch); }, 0 },
        { "links, new links", 0, [this](CCollectionManager& m) { CollectLinks(m, "http://www.fourth.example/"); },
          0 },
        { "links, a search shown", 0,
          [this](CCollectionManager& m) { Search(m, kThree, ScriptedPage("three", "third")); }, 1 },
        { "Homepage, read again", 3, [](CCollectionManager& m) { m.ReloadIndexAndHomepage(); }, 1 },
        { "Index, another category", 2, [](CCollectionManager& m) { m.SelectCategory(1); }, 0 },
        { "Index, the same category again", 2, [](CCollectionManager& m) { m.SelectCategory(0); }, 1 },
        { "saved search, a search shown", 4,
          [this](CCollectionManager& m) { Search(m, kThree, ScriptedPage("three", "third")); }, 1 },
        { "saved search, opened again", 4, openSaved, 0 },
        { "saved search, cleared", 4, [](CCollectionManager& m) { m.Clear(CCollectionManager::kLoad); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCollectionManager manager;
        // Every case starts from both histories filled and a saved search opened, so each kind has
        // a collection to choose.
        FillHistories(manager);
        openSaved(manager);
        // ChooseView records the mode shown, so the mode is set first.
        manager.SetMode(c.kind);
        const CCollectionManager::ViewChoice choice = manager.ChooseView();
        EXPECT_EQ(c.kind, choice.kind);
        if (c.meanwhile)
            c.meanwhile(manager);
        EXPECT_EQ(c.held, manager.IsViewHeld(choice));
    }
    // A search or saved search made where the one chosen was let go is
    // another: the choice of one made from another page or file is not
    // held by the one at that address now.
    for (int kind : { 1, 4 }) {
        SCOPED_TRACE(ModeName(kind));
        CCollectionManager manager;
        FillHistories(manager);
        openSaved(manager);
        manager.SetMode(kind);
        CCollectionManager::ViewChoice elsewhere = manager.ChooseView();
        // The mark is changed to the address of the older search, which the view shown no longer
        // carries, so the choice is not held.
        elsewhere.mark = "http://find.scripted.test/three?q=first";
        EXPECT_EQ(0, manager.IsViewHeld(elsewhere));
    }
}

TEST_F(View, ModePredicatesAndTheCollectionShown)
{
    CCollectionManager manager;
    FillHistories(manager);
    const char* names[] = { "VisualLinks", "Search", "Index", "Homepage", "Load" };
    // Modes 5 and -1 are stored as they are, but none of the five predicates holds for them and
    // they show no collection.
    for (int mode : { 0, 1, 2, 3, 4, 5, -1 }) {
        SCOPED_TRACE(ModeName(mode));
        manager.SetMode(mode);
        EXPECT_EQ(mode, manager.GetMode());
        const int predicates[] = { manager.IsVisualLinksMode(), manager.IsSearchMode(), manager.IsIndexMode(),
                                   manager.IsHomepageMode(), manager.IsLoadMode() };
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(names[m]);
            EXPECT_EQ(m == mode, predicates[m]);
            // IsMode compares with the capitals of the names in names; a lowercase, empty or NULL
            // name is no mode.
            EXPECT_EQ(m == mode, manager.IsMode(names[m]));
        }
        EXPECT_EQ(0, manager.IsMode("search"));
        EXPECT_EQ(0, manager.IsMode(""));
        EXPECT_EQ(0, manager.IsMode(nullptr));
        EXPECT_EQ(manager.GetCollection(mode), manager.GetCurrentCollection());
    }
    // Kinds outside 0 to 4 have no collection.
    EXPECT_EQ(nullptr, manager.GetCollection(5));
    EXPECT_EQ(nullptr, manager.GetCollection(-1));

    // The setters store their own mode and nothing else.
    manager.SetModeVisualLinks();
    EXPECT_EQ(0, manager.GetMode());
    manager.SetModeSearch();
    EXPECT_EQ(1, manager.GetMode());
    manager.SetModeIndex();
    EXPECT_EQ(2, manager.GetMode());
    manager.SetModeHomepage();
    EXPECT_EQ(3, manager.GetMode());
    manager.SetModeLoad();
    EXPECT_EQ(4, manager.GetMode());
}

TEST_F(View, NoCollectionShownGivesNoItems)
{
    CCollectionManager manager;
    // A fresh manager has no links, search or saved search collections, and mode 7 is no view at
    // all.
    for (int mode : { 0, 1, 4, 7 }) {
        SCOPED_TRACE(ModeName(mode));
        manager.SetMode(mode);
        int count = -1;
        // Without a collection GetCount answers 0 and still writes 0 into count.
        EXPECT_EQ(0, manager.GetCount(count));
        EXPECT_EQ(0, count);
        EXPECT_EQ("", ItemText(manager, CCollectionManager::kTitleField, 0));
        EXPECT_EQ(1, manager.IsNew());
        EXPECT_EQ(nullptr, manager.GetSearchTitle());
        EXPECT_EQ(nullptr, manager.GetNextPageURL());
        EXPECT_EQ(nullptr, manager.GetPrevPageURL());
        EXPECT_EQ(nullptr, manager.GetResultEngineName());
    }
}

TEST_F(View, SearchViewTextsOnlyInTheSearchMode)
{
    CCollectionManager manager;
    ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "garden+tools")));
    for (int mode : { 0, 1, 2, 3, 4, 7 }) {
        SCOPED_TRACE(ModeName(mode));
        manager.SetMode(mode);
        const bool search = mode == 1;
        // The + of the address is read as a space in the title. Text gives "(null)" for a NULL
        // pointer, so the title and page addresses are only given in the search mode.
        EXPECT_EQ(search ? "garden tools" : "(null)", Text(manager.GetSearchTitle()));
        EXPECT_EQ(search ? "http://scripted.test/find?page=next" : "(null)", Text(manager.GetNextPageURL()));
        EXPECT_EQ(search ? "http://scripted.test/find?page=prev" : "(null)", Text(manager.GetPrevPageURL()));
        // The engine name of the result is given in every mode but the links mode, even in modes
        // that show no search.
        EXPECT_EQ(mode == 0 ? "(null)" : "Scripted", Text(manager.GetResultEngineName()));
    }
    manager.SetModeSearch();
    // SetSearchTitle replaces the title taken from the address.
    manager.SetSearchTitle("from the page");
    EXPECT_EQ("from the page", Text(manager.GetSearchTitle()));
}

// A view is cleared whichever view shows (a command chosen in one may come
// when another shows); the search title goes with the search view and with
// the view shown, never with another view cleared.
TEST_F(View, ClearByKind)
{
    const struct {
        int kind;
        int shown;
        int result;
        bool linksKept;
        bool searchKept;
        // Each case clears kind while shown is shown. Kinds 0, 1 and 4 answer 1, while 2, 3 and 7
        // answer 0 and change nothing. Clearing the view shown leaves an empty title, clearing the
        // search view leaves none ("(null)"), and clearing another view keeps "old"; for example
        // kind 4 while search is shown keeps "old".
        const char* title;  // in the search view afterwards
    } cases[] = {
        { 0, 0, 1, false, true, "" },  { 1, 1, 1, true, false, "(null)" }, { 2, 2, 0, true, true, "old" },
        { 3, 3, 0, true, true, "old" }, { 4, 4, 1, true, true, "" },        { 7, 7, 0, true, true, "old" },
        { 0, 1, 1, false, true, "old" }, { 1, 3, 1, true, false, "(null)" }, { 4, 1, 1, true, true, "old" },
        { 3, 1, 0, true, true, "old" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", " + ModeName(c.shown));
        CCollectionManager manager;
        FillHistories(manager);
        CParseCollection* links = manager.GetCollection(0);
        CParseCollection* search = manager.GetCollection(1);
        CParseCollection* index = manager.GetCollection(2);
        CParseCollection* homepage = manager.GetCollection(3);
        manager.SetSearchTitle("old");
        manager.SetMode(c.shown);

        EXPECT_EQ(c.result, manager.Clear(c.kind));

        // The mode never changes, and the index and the Homepage are never removed or emptied.
        EXPECT_EQ(c.shown, manager.GetMode());
        EXPECT_EQ(c.linksKept ? links : nullptr, manager.GetCollection(0));
        EXPECT_EQ(c.searchKept ? search : nullptr, manager.GetCollection(1));
        EXPECT_EQ(index, manager.GetCollection(2));
        EXPECT_EQ(homepage, manager.GetCollection(3));
        EXPECT_EQ(2, index->GetCount());
        EXPECT_EQ(3, homepage->GetCount());
        manager.SetModeSearch();
        EXPECT_EQ(c.title, Text(manager.GetSearchTitle()));
    }
}

TEST_F(View, ClearedHistoryGoesBackToTheEntryShown)
{
    CCollectionManager manager;
    FillHistories(manager);
    CParseCollection* second = manager.GetCollection(CCollectionManager::kSearch);
    manager.SetModeSearch();
    // Clearing the search shown removes it from the view but not from the history, so going back
    // returns first to the entry that was shown, "second", and then to "first".
    ASSERT_EQ(1, manager.Clear(CCollectionManager::kSearch));
    EXPECT_EQ(1, manager.CanGoBack());
    EXPECT_EQ(0, manager.CanGoForward());
    EXPECT_EQ(1, manager.GoBack());
    EXPECT_EQ(second, manager.GetCurrentCollection());
    EXPECT_EQ("second", Text(manager.GetSearchTitle()));
    EXPECT_EQ(1, manager.GoBack());
    EXPECT_EQ("first", Text(manager.GetSearchTitle()));
}

TEST_F(View, HistoriesByMode)
{
    for (int mode : { 0, 1, 2, 3, 4, 7 }) {
        SCOPED_TRACE(ModeName(mode));
        CCollectionManager manager;
        FillHistories(manager);
        manager.SetSearchTitle("unchanged");
        CParseCollection* links = manager.GetCollection(0);
        CParseCollection* search = manager.GetCollection(1);
        manager.SetMode(mode);
        // Only the links mode and the search mode have a history; every other mode answers 0 for
        // every move.
        const bool moves = mode == 0 || mode == 1;

        EXPECT_EQ(moves, manager.CanGoBack());
        EXPECT_EQ(0, manager.CanGoForward());
        EXPECT_EQ(0, manager.GoForward());
        EXPECT_EQ(moves, manager.GoBack());

        // Going back changes only the collection of the mode shown.
        EXPECT_EQ(mode == 1, manager.GetCollection(1) != search);
        EXPECT_EQ(mode == 0, manager.GetCollection(0) != links);
        EXPECT_EQ(0, manager.CanGoBack());
        EXPECT_EQ(moves, manager.CanGoForward());
        EXPECT_EQ(0, manager.GoBack());
        manager.SetModeSearch();
        // Back in the search history restores the title of the entry; the
        // links history never touches it.
        EXPECT_EQ(mode == 1 ? "first" : "unchanged", Text(manager.GetSearchTitle()));
        manager.SetMode(mode);
        // Going forward brings back the very same collections as before the move back.
        EXPECT_EQ(moves, manager.GoForward());
        EXPECT_EQ(links, manager.GetCollection(0));
        EXPECT_EQ(search, manager.GetCollection(1));
    }
}

TEST_F(View, SearchHistoryKeepsTenEntries)
{
    CCollectionManager manager;
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "q" + std::to_string(i))));
    // Twelve searches leave ten entries: nine moves back reach "q2", the oldest, because "q0" and
    // "q1" were dropped.
    int back = 0;
    while (manager.GoBack())
        ++back;
    EXPECT_EQ(9, back);
    EXPECT_EQ("q2", Text(manager.GetSearchTitle()));
    // A search after going back drops the entries ahead.
    ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "new")));
    // The new search took the place of the nine entries ahead of "q2", so going back from it
    // returns to "q2" itself.
    EXPECT_EQ(0, manager.CanGoForward());
    EXPECT_EQ(1, manager.GoBack());
    EXPECT_EQ("q2", Text(manager.GetSearchTitle()));
}

TEST_F(View, VisualLinksOfASelection)
{
    CCollectionManager manager;
    ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "x")));
    // The page address is set in another view, then the links are collected from the selection.
    manager.SetModeIndex();
    manager.SetPageURL("http://before.example/");

    EXPECT_NE(0, CollectLinks(manager));

    // Collecting links switches to the links mode and shows a VisualLinks collection at the links
    // page with two items; it is the first entry of its history.
    EXPECT_EQ(CCollectionManager::kVisualLinks, manager.GetMode());
    CParseCollection* links = manager.GetCurrentCollection();
    ASSERT_NE(nullptr, links);
    EXPECT_EQ(eVisualLinks, links->GetType());
    EXPECT_STREQ("VisualLinks", links->GetEngineName());
    EXPECT_STREQ(kLinksPage, links->GetCollectionURL());
    EXPECT_EQ(2, links->GetCount());
    EXPECT_EQ("http://www.other.example/", ItemText(manager, CCollectionManager::kPageURLField, 1));
    EXPECT_EQ(0, manager.CanGoBack());
    // The search stays as it was.
    manager.SetModeSearch();
    EXPECT_EQ("x", Text(manager.GetSearchTitle()));
}

TEST_F(View, FailedVisualLinksChangeNothing)
{
    CCollectionManager manager;
    ASSERT_NE(0, CollectLinks(manager));
    CParseCollection* links = manager.GetCurrentCollection();
    manager.SetModeHomepage();
    manager.SetPageURL("http://before.example/");
    catcher.Clear();

    HtmlDocument page("<HTML><BODY><P>Nothing</P></BODY></HTML>", "http://www.elsewhere.example/");
    HtmlSelection selection(page);
    // The selection holds only a relative link, which gives no visual links.
    selection.SelectText("<A href=\"page2.html\">only a relative link</A>");
    EXPECT_EQ(0, manager.CollectVisualLinks(page.Document(), 0, "http://www.elsewhere.example/"));

    EXPECT_TRUE(page.AllReleased());
    // The one message box is the selection's own; the failure adds none.
    EXPECT_EQ(1u, catcher.Count());  // the selection's own message
    EXPECT_EQ(CCollectionManager::kHomepage, manager.GetMode());
    EXPECT_EQ(links, manager.GetCollection(CCollectionManager::kVisualLinks));
    // The failed collection leaves the page address set before it.
    EXPECT_STREQ("http://before.example/", PageAddress(manager).c_str());
    // The links history gained no entry.
    manager.SetModeVisualLinks();
    EXPECT_EQ(0, manager.CanGoBack());
    EXPECT_EQ(0, manager.CanGoForward());
    EXPECT_EQ(2, manager.GetCurrentCollection()->GetCount());
}

TEST_F(View, PageAddressIsTakenOutsideLinksAndSearch)
{
    // SetPageURL is kept in the index, Homepage and saved search modes, and ignored in the links
    // and search modes, where the address stays empty.
    for (int mode : { 0, 1, 2, 3, 4 }) {
        SCOPED_TRACE(ModeName(mode));
        CCollectionManager manager;
        manager.SetMode(mode);
        manager.SetPageURL("http://page.example/");
        EXPECT_EQ(mode <= 1 ? "" : "http://page.example/", PageAddress(manager));
    }
}

TEST_F(View, CollectionFilesOfTheHomepageAndTheCategoryShown)
{
    CCollectionManager manager;
    manager.SelectCategory(1);
    const struct {
        int kind;
        int result;
        std::string path;
    } cases[] = {
        { 0, 0, "untouched" },
        { 1, 0, "untouched" },
        { 2, 1, install.File("db\\index\\Sports.vlx") },
        { 3, 1, install.File("db\\homepage.vlx") },
        { 4, 0, "untouched" },
        { 5, 0, "untouched" },
    };
    // Only the index, which names the file of the category shown (Sports for category 1), and the
    // Homepage answer 1 and give a file; every other kind answers 0 and leaves path as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        CString path("untouched");
        EXPECT_EQ(c.result, manager.GetCollectionFile(c.kind, path));
        EXPECT_STREQ(c.path.c_str(), path.Text());
    }
}

TEST_F(View, CategoriesAreSelectedAndReread)
{
    CCollectionManager manager;
    manager.SelectCategory(1);
    EXPECT_EQ(CCollectionManager::kIndex, manager.GetMode());
    EXPECT_EQ("Sports", Text(manager.GetCategoryName()));
    EXPECT_EQ("http://www.match.example/", ItemText(manager, CCollectionManager::kPageURLField, 0));

    // A category number without category leaves the view empty.
    manager.SelectCategory(7);
    int count = -1;
    EXPECT_EQ(0, manager.GetCount(count));
    EXPECT_EQ("Sports", Text(manager.GetCategoryName()));

    // Rereading shows the same category number again, with the files as
    // they are now.
    manager.SelectCategory(1);
    install.WriteIndex({ { "Cars", {} }, { "Gardens", { { "http://g.example/", "http://g.example/", "G", "", "" } } } });
    install.WriteCollection("db\\homepage.vlx", { { "http://h.example/", "http://h.example/", "H", "", "" } });
    manager.SetModeHomepage();
    manager.ReloadIndexAndHomepage();
    EXPECT_EQ("Gardens", Text(manager.GetCategoryName()));
    EXPECT_EQ(1, manager.GetCollection(CCollectionManager::kIndex)->GetCount());
    EXPECT_EQ(1, manager.GetCount(count));
    EXPECT_EQ(CCollectionManager::kHomepage, manager.GetMode());
}

TEST_F(View, ReleasedKindsAreForgottenOrDeleted)
{
    CCollectionManager manager;
    FillHistories(manager);
    for (int kind : { 0, 1, 2, 3, 4, 5, -1 }) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Every kind, including 5 and -1, has no collection afterwards.
        manager.ReleaseCollection(kind);
        EXPECT_EQ(nullptr, manager.GetCollection(kind));
    }
    // The histories still own the links and search collections.
    manager.SetModeSearch();
    // The histories' entries survive ReleaseCollection, so going back still finds the first search
    // and the first links.
    EXPECT_EQ(1, manager.GoBack());
    EXPECT_EQ("first", Text(manager.GetSearchTitle()));
    manager.SetModeVisualLinks();
    EXPECT_EQ(1, manager.GoBack());
    EXPECT_EQ(2, manager.GetCurrentCollection()->GetCount());
    // Without an index there is no category to name, list or show.
    EXPECT_EQ("", Text(manager.GetCategoryName()));
    manager.SelectCategory(0);
    // The reload rebuilds the Homepage with three sites but leaves the released index out.
    manager.ReloadIndexAndHomepage();
    EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kIndex));
    EXPECT_EQ(3, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
}

TEST_F(View, DestroyingGivesBackEverything)
{
    {
        // Once, for what the process makes on first use.
        CCollectionManager manager;
        // The first manager pays for what is allocated only once in the process, so the heap
        // measured after it is the level the second must return to.
        FillHistories(manager);
    }
    const size_t before = HeapBytesInUse();
    {
        CCollectionManager manager;
        FillHistories(manager);
        manager.SelectCategory(1);
    }
    // A manager with full histories and a category shown gives back every byte when it is
    // destroyed.
    EXPECT_EQ(before, HeapBytesInUse());
}

TEST_F(View, DefaultMailClient)
{
    // The value is read into 780 bytes: a name that fills them is a client,
    // a longer one cannot be read.
    const std::string filling(779, 'M');
    const std::string longer(780, 'M');
    const struct {
        const char* name;  // NULL: no value
        int kind;
    } cases[] = {
        { "Microsoft Outlook", 1 },
        { "microsoft OUTLOOK", 1 },
        { "Outlook Express", 2 },
        { "OUTLOOK express", 2 },
        { "Mail Reader", 3 },
        { "Microsoft Outlook 2", 3 },
        { "M", 3 },
        { filling.c_str(), 3 },
        { longer.c_str(), 0 },
        { "", 0 },
        { nullptr, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(!c.name               ? std::string("no value")
                     : strlen(c.name) < 40 ? std::string("\"") + c.name + "\""
                                           : std::to_string(strlen(c.name)) + " characters");
        // Each case starts from no key, so the value of the case before cannot remain.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail");
        if (c.name)
            ASSERT_TRUE(SetMailClient(c.name));
        else
            ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "Other", "x"));
        CCollectionManager manager;
        EXPECT_EQ(c.kind, manager.GetMailClientKind());
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail");
    CCollectionManager manager;
    EXPECT_EQ(0, manager.GetMailClientKind());
}

// An item chosen from the view is found again in the collection it was
// chosen from, whatever the view shows later; once its place holds another
// item, or nothing, it is gone.
TEST_F(View, ChosenItemFoundInItsOwnCollection)
{
    const struct {
        const char* name;
        int chosen;
        std::function<void(CCollectionManager&, std::vector<Site>&)> meanwhile;
        int found;
    } cases[] = {
        { "the view changed", 1, [](CCollectionManager& m, std::vector<Site>&) { m.SetModeSearch(); }, 1 },
        { "nothing chosen", -1, nullptr, -1 },
        { "past the last item", 3, nullptr, -1 },
        { "the first site removed, its place read again", 1,
          [this](CCollectionManager& m, std::vector<Site>& sites) {
              // Removing the first site moves the second into place 0 and the third into place 1,
              // so place 1 now holds another site.
              sites.erase(sites.begin());
              install.WriteCollection("db\\homepage.vlx", sites);
              m.ReloadIndexAndHomepage();
          },
          -1 },
        { "the last site removed", 2,
          [this](CCollectionManager& m, std::vector<Site>& sites) {
              sites.pop_back();
              install.WriteCollection("db\\homepage.vlx", sites);
              m.ReloadIndexAndHomepage();
          },
          -1 },
        { "a site added after it", 2,
          [this](CCollectionManager& m, std::vector<Site>& sites) {
              // A site added after the third leaves place 2 unchanged, so the choice is still
              // found there.
              sites.push_back(sites[0]);
              install.WriteCollection("db\\homepage.vlx", sites);
              m.ReloadIndexAndHomepage();
          },
          2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Site> sites = InstallLayout::Default().homepage;
        install.WriteCollection("db\\homepage.vlx", sites);
        CCollectionManager manager;
        manager.SetModeHomepage();
        const CCollectionManager::ItemChoice choice = manager.ChooseItem(c.chosen);
        // ChooseItem of -1 gives no kind; any other index records the Homepage as the kind shown.
        EXPECT_EQ(c.chosen < 0 ? -1 : CCollectionManager::kHomepage, choice.kind);
        if (c.meanwhile)
            c.meanwhile(manager, sites);
        EXPECT_EQ(c.found, manager.FindChosenItem(choice));
        CString link;
        // The link is read from the choice's own kind, not from the view shown, and it matches the
        // link recorded in the choice whenever the item is found.
        manager.GetKindItemText(choice.kind, CCollectionManager::kLinkField, choice.index, link);
        if (c.found >= 0) {
            EXPECT_STREQ(choice.link.Text(), link.Text());
        }
    }
}
