// The run itself: what a user does with the bar in a browser, in order.
#include "ScriptedRun.h"

namespace {

// The steps depend on one another in order: the bar must be open before the searches, and the
// three searches build the history that Back and Forward then walk.
TEST_F(ScriptedRun, OnTheInstalledSystem)
{
    ASSERT_NO_FATAL_FAILURE(FindInstallation());
    ASSERT_NO_FATAL_FAILURE(StartService());
    ASSERT_NO_FATAL_FAILURE(OpenBar());

    const View pelton = Search("Pelton", "http://search.pelton.example/pelton/query?p=red+car&b=10");
    EXPECT_EQ("red car", pelton.title);
    const View ombrel = Search("Ombrel", "http://search.ombrel.example/search?q=garden+tools&first=11");
    EXPECT_EQ("garden tools", ombrel.title);
    const View fjarel = Search("Fjarel", "http://search.fjarel.example/cgi/search?q=bird+houses&first=11");
    EXPECT_EQ("bird houses", fjarel.title);

    out.Section("Back and Forward");
    ShowToolbar();
    // From Fjarel's page, Back twice reaches Pelton's and Forward returns to Ombrel's, so the
    // thumbnail added next is Ombrel's item 1.
    EXPECT_EQ(ombrel.items, PressHistoryButton(1).items);
    EXPECT_EQ(pelton.items, PressHistoryButton(1).items);
    EXPECT_EQ(ombrel.items, PressHistoryButton(7).items);

    AddThumbnailToHomepage(1);
    const View homepage = ShowMode("Homepage");
    ASSERT_FALSE(homepage.items.empty());
    // The site keeps the result's title, without its number.
    const std::string& added = homepage.items.back();
    ASSERT_FALSE(added.empty());
    // The check holds only when the added title ends item 1's title: for "12 Rakes" (8 characters)
    // and "Rakes" (5), rfind gives 3, which is 8 - 5.
    EXPECT_EQ(ombrel.items[1].size() - added.size(), ombrel.items[1].rfind(added));

    const View index = ShowMode("Index");
    EXPECT_EQ(installed.Lines("db\\index\\index.txt")[0], index.title);
    ChooseCategory("Travel");

    // The search view shown is still Ombrel's, so the thumbnail opened and the search saved as
    // "garden tools" come from its results.
    ShowMode("Search", false);
    OpenThumbnailInNewWindow(0);
    EXPECT_EQ(ombrel.items, SaveAndOpenSearch("garden tools").items);

    // A fatal failure while closing ends the test before the traffic check.
    ASSERT_NO_FATAL_FAILURE(CloseBar());
    CheckTraffic();
}

}  // namespace
