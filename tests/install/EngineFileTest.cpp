// "engines.cfg" and "engines.lst" as they ship: read through the class
// library, every engine the build makes a plug-in for is there, active and in
// the menu; the address a search on it opens is recognised as its result
// page; and its plug-in, loaded from the installation with the shipped
// record, collects a result page of the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineList.h"
#include "PluginNames.h"
#include "ShippedInstallation.h"
#include "controller/CollectionManager.h"
#include "html/HtmlDocument.h"

namespace {

// Loads the shipped "engines.cfg" into a fresh CEngineList before each test, so each test reads
// engine records by index from the list as installed.
class EngineFile : public ShippedInstallation {
protected:
    void SetUp() override
    {
        ShippedInstallation::SetUp();
        // Load must return 1 here; the assertion stops the test before any body runs against an
        // unloaded list.
        ASSERT_EQ(1, engines.Load(install.File("engines.cfg").c_str()));
    }

    std::string NameOf(int index) const
    {
        CEngineData record;
        EXPECT_EQ(1, engines.GetData(index, record));
        // A record with no name gives "", so a std::string is never built from a null pointer.
        return record.EngineName() ? record.EngineName() : "";
    }

    CEngineList engines;
};

TEST_F(EngineFile, ListsEveryPluginAsAnActiveEngineOfTheMenu)
{
    std::vector<std::string> plugins = { VELSOR_PLUGIN_NAMES };
    // Sixteen plug-ins, matching the sixteen rows of kResultPages below.
    ASSERT_EQ(16u, plugins.size());
    EXPECT_EQ(16, engines.GetSize());
    EXPECT_EQ(16, engines.GetActiveEnginesCount());
    ASSERT_EQ(16, engines.GetMenuEnginesCount());
    std::vector<std::string> menu;
    for (int i = 0; i < engines.GetMenuEnginesCount(); ++i)
        menu.push_back(engines.GetMenuEngine(i));
    // The menu's order must be exactly the line order of "engines.lst".
    EXPECT_EQ(Lines("engines.lst"), menu);
    // The current engine is the one registration names.
    EXPECT_EQ("Pelton", menu[engines.GetCurrent()]);
    // Sorting comes after the order checks, so the comparison below only holds if the plug-in
    // names are already listed in sorted order.
    std::sort(menu.begin(), menu.end());
    EXPECT_EQ(plugins, menu);
    for (int i = 0; i < engines.GetSize(); ++i) {
        CEngineData record;
        ASSERT_EQ(1, engines.GetData(i, record));
        SCOPED_TRACE(record.EngineName());
        EXPECT_EQ(1, record.Active());
        EXPECT_EQ(1, record.GetRoot());
        EXPECT_EQ(0u, std::string(record.GetRootURL()).find("http://"));
        // Each engine's plug-in is a DLL named after the engine in the installation folder.
        EXPECT_TRUE(FileExists(install.File(std::string(record.EngineName()) + ".dll")));
    }
    EXPECT_EQ(0, catcher.Count());
}

TEST_F(EngineFile, RecognisesTheResultPageOfEverySearchItOpens)
{
    CCollectionManager manager;
    for (int menu = 0; menu < engines.GetMenuEnginesCount(); ++menu) {
        SCOPED_TRACE(engines.GetMenuEngine(menu));
        // The search address is the engine's menu URL with the query words appended, e.g. the menu
        // URL followed by "red+car".
        const std::string search = std::string(manager.GetMenuEngineURL(menu)) + "red+car";
        int index = -1;
        ASSERT_EQ(1, manager.FindEngineForURL(search.c_str(), index)) << search;
        // FindEngineForURL gives the index of the engine's record, which can differ from its menu
        // position, so the menu position is mapped through GetMenuEngineData first.
        EXPECT_EQ(engines.GetMenuEngineData(menu), index);
    }
    int index = -1;
    // An address matching no engine makes FindEngineForURL return 0.
    EXPECT_EQ(0, manager.FindEngineForURL("http://www.daily.example/search?q=red+car", index));
}

// A result page of each engine, as its plug-in's tests keep it, and the
// address it was loaded from.
const struct {
    const char* engine;
    const char* address;
} kResultPages[] = {
    { "Pelton", "http://search.pelton.example/pelton/query?p=red+car&b=10" },
    { "Tamsel", "http://search.tamsel.example/search?q=red+car&start=11" },
    { "Orvik", "http://search.orvik.example/web?query=red+car&first=11" },
    { "Quarn", "http://search.quarn.example/search?q=red+car&page=2" },
    { "Dravel", "http://search.dravel.example/search?query=red+car&start=20" },
    { "Zeb", "http://search.zeb.example/results/web?query=red+car&page=3" },
    { "Nivra", "http://search.nivra.example/search?q=red+car&start=10&fs=web" },
    { "Fennix", "http://search.fennix.example/results/default.asp?query=red+car&first=11" },
    { "Sundrake", "http://www.sundrake.example/search?q=red+car&page=2" },
    { "Holvane", "http://search.holvane.example/search?q=red+car&start=10" },
    { "Tessaly", "http://dir.tessaly.example/search?q=red+car&page=2" },
    { "Brisco", "http://search.brisco.example/umbrella.asp?qry=red+car&base=20" },
    { "Kelvane", "http://search.kelvane.example/search?key=red+car&skip=20" },
    { "Ombrel", "http://search.ombrel.example/search?q=garden+tools&first=11" },
    { "Fjarel", "http://search.fjarel.example/cgi/search?q=bird+houses&first=11" },
    { "Zorvic", "http://search.zorvic.example/search?p=red+car&b=21" },
};

TEST_F(EngineFile, EveryPluginCollectsAResultPageWithTheShippedRecord)
{
    for (const auto& page : kResultPages) {
        SCOPED_TRACE(page.engine);
        HtmlDocument document(HtmlFixture(std::string("EnginesDll/") + page.engine + "/fixtures/results.html"),
                              page.address);
        {
            CCollectionManager manager;
            int index = -1;
            ASSERT_EQ(1, manager.FindEngineForURL(page.address, index));
            EXPECT_EQ(page.engine, NameOf(index));
            ASSERT_EQ(1, manager.CollectSearchResults(document.Document(), index, page.address));
            int count = 0;
            EXPECT_GT(manager.GetCount(count), 0);
            EXPECT_EQ(1, manager.IsSearchMode());
            const std::string address = page.address;
            // The expected title is the text between the first '=' and the next '&', pluses turned
            // to spaces: "p=red+car&b=10" gives "red car", and Ombrel's address gives "garden
            // tools".
            const size_t words = address.find('=') + 1;
            std::string title = address.substr(words, address.find('&', words) - words);
            std::replace(title.begin(), title.end(), '+', ' ');
            // Checked first, so the comparison below never reads a null pointer.
            ASSERT_NE(nullptr, manager.GetSearchTitle());
            EXPECT_EQ(title, manager.GetSearchTitle());
        }
        EXPECT_TRUE(document.AllReleased());
    }
    EXPECT_EQ(0, catcher.Count());
}

}  // namespace
