// The exports and module state that every plug-in shares, exercised through
// the real plug-in libraries.
#include <gtest/gtest.h>
#include <string>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"

namespace {

const char* const kPlugins[] = { "Pelton", "Tamsel", "Orvik", "Quarn", "Dravel", "Zeb", "Nivra", "Fennix",
                                  "Sundrake", "Holvane", "Tessaly", "Brisco", "Kelvane", "Ombrel", "Fjarel", "Zorvic" };

const char kNoResults[] =
    "<HTML><HEAD><TITLE>Nothing</TITLE></HEAD><BODY><FORM action=/s><INPUT name=q></FORM>"
    "<P>No results were found.</P></BODY></HTML>";

// A page with one complete result for either plug-in, so that a collection
// holds items and tables.
std::string ResultPage()
{
    std::string html = "<HTML><BODY><TABLE><TBODY>";
    for (int i = 1; i <= 12; ++i) {
        std::string n = std::to_string(i);
        html += "<TR><TD><FONT>" + n + ".&nbsp;<A href=\"http://r" + n + ".example/\">Title " + n +
                "</A></FONT><FONT>Text " + n + "<BR>http://r" + n + ".example/</FONT></TD><TD>" + n +
                ".&nbsp;</TD><TD><A href=\"http://r" + n + ".example/\">Title</A>Text<SPAN>http://r" + n +
                ".example/</SPAN></TD></TR>";
    }
    return html + "<TR><TD></TD></TR></TBODY></TABLE></BODY></HTML>";
}

const PluginSettings kSettings = { { "q", "q" }, { "prv", "start" }, { "nxt", "Next" }, { "ele", "TD" } };

class PluginFrame : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(PluginFrame, NullEngineAnswersZeroAndLeavesOutAlone)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin(GetParam(), nullptr, ResultPage(), "http://s.example/find?q=red", &run));
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);

    // Nothing is made for a NULL record: the heap stays as it was.
    HtmlDocument page(ResultPage(), "http://s.example/find?q=red");
    {
        PluginOnPage plugin(GetParam(), page);
        ASSERT_TRUE(plugin.Ready());
        size_t before = HeapBytesInUse();
        for (int i = 0; i < 20; ++i) {
            CParseCollection* out = nullptr;
            EXPECT_EQ(0, plugin.Library().Collect()(plugin.All(), nullptr, 5, &out, "http://s.example/find?q=red"));
            EXPECT_EQ(nullptr, out);
        }
        EXPECT_EQ(before, HeapBytesInUse());
    }
    EXPECT_TRUE(page.AllReleased());
}

TEST_P(PluginFrame, PageWithoutResultsGivesAnEmptyCollection)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin(GetParam(), kSettings, kNoResults, "http://s.example/find?q=red", &run));
    EXPECT_EQ(1, run.result);
    ASSERT_TRUE(run.outWritten);
    EXPECT_FALSE(run.outNull);
    EXPECT_TRUE(run.items.empty());
    EXPECT_FALSE(run.hasNext);
    EXPECT_FALSE(run.hasPrev);
}

TEST_P(PluginFrame, NullElementCollectionStillHandsOutTheCollection)
{
    PluginLibrary library(GetParam());
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, kSettings);
    PluginRun run;
    CollectInto(library, nullptr, &engine, "http://s.example/find?q=red", &run);
    EXPECT_EQ(1, run.result);
    EXPECT_TRUE(run.outWritten);
    EXPECT_FALSE(run.outNull);
    EXPECT_TRUE(run.items.empty());
    EXPECT_EQ(1, library.Release()());
}

// The heap checks below run Collect without a page: the document double
// records every call made on it, which would blur the plug-in's own heap use.
TEST_P(PluginFrame, ALaterCollectReplacesTheEarlierCollection)
{
    PluginLibrary library(GetParam());
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, kSettings);

    PluginRun run;
    size_t empty = HeapBytesInUse();
    CollectInto(library, nullptr, &engine, "http://s.example/find?q=red", &run);
    ASSERT_EQ(1, run.result);
    size_t withOne = HeapBytesInUse();
    EXPECT_GT(withOne, empty);
    for (int i = 0; i < 10; ++i)
        CollectInto(library, nullptr, &engine, "http://s.example/find?q=red", &run);
    // Ten more collections, and still only one alive.
    EXPECT_EQ(withOne, HeapBytesInUse());

    EXPECT_EQ(1, library.Release()());
    EXPECT_EQ(empty, HeapBytesInUse());
    EXPECT_EQ(1, library.Release()());
    EXPECT_EQ(empty, HeapBytesInUse());
}

TEST_P(PluginFrame, UnloadingWithoutReleaseFreesTheCollection)
{
    CEngineData engine;
    FillEngine(engine, kSettings);
    // Loading a library costs the runtime a fixed amount of heap that its
    // unloading does not give back; a round of the bar's (load, Collect,
    // unload, never Release) must cost no more than that.
    auto round = [&](bool collect) {
        size_t before = HeapBytesInUse();
        {
            PluginLibrary library(GetParam());
            EXPECT_TRUE(library.Ok());
            PluginRun run;
            if (collect && library.Ok())
                CollectInto(library, nullptr, &engine, "http://s.example/find?q=red", &run);
        }
        return HeapBytesInUse() - before;
    };
    round(false);
    size_t loadOnly = round(false);
    EXPECT_EQ(loadOnly, round(true));
    EXPECT_EQ(loadOnly, round(true));
}

// The bar loads a plug-in for every result page: unloading it must give
// back the C++ runtime's exception reserve (some 19 KB a load). The threads
// library keeps a few hundred bytes a load that no call can free.
TEST_P(PluginFrame, UnloadingGivesBackTheRuntimeReserve)
{
    const int rounds = 5;
    { PluginLibrary warmUp(GetParam()); }
    size_t before = HeapBytesInUse();
    for (int i = 0; i < rounds; ++i) {
        PluginLibrary library(GetParam());
        EXPECT_TRUE(library.Ok());
    }
    size_t after = HeapBytesInUse();
    ASSERT_GE(after, before);
    EXPECT_LT(after - before, rounds * 1024u);
}

TEST_P(PluginFrame, ReleaseWithoutCollectAnswersOne)
{
    PluginLibrary library(GetParam());
    ASSERT_TRUE(library.Ok());
    EXPECT_EQ(1, library.Release()());
    EXPECT_EQ(1, library.Release()());
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginFrame, ::testing::ValuesIn(kPlugins));
