// The exports and module state that every plug-in shares, exercised through
// the real plug-in libraries.
#include <gtest/gtest.h>
#include <string>

#include "EngineData.h"
#include "PluginNames.h"
#include "html/HtmlDocument.h"
#include "plugin/EngineSamples.h"
#include "plugin/PluginLoader.h"

namespace {

const char* const kPlugins[] = { VELSOR_PLUGIN_NAMES };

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
    // A round of the bar's (load, Collect, unload, never Release) gives back
    // all it took, the collection and the runtime's own reserves.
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
    EXPECT_EQ(0u, round(false));
    EXPECT_EQ(0u, round(true));
}

// The bar loads, calls and unloads a plug-in for every result page, so a
// day of searching makes thousands of rounds in one browser process: each
// must give back every TLS index, every byte and every handle it took, or
// the process runs out of indexes (and the runtime aborts it) after about
// a thousand.
TEST_P(PluginFrame, TwoThousandSearchesLeaveNothingBehind)
{
    const int rounds = 2000;
    const int checkEvery = 100;
    const EngineSample& sample = EngineSampleOf(GetParam());
    const std::string html = SamplePage(sample, 1, 8);
    auto search = [&] {
        HtmlDocument page(html, sample.pageURL);
        CEngineData engine;
        FillEngine(engine, sample.settings);
        PluginLibrary library(GetParam());
        PluginRun run;
        IHTMLElementCollection* all = nullptr;
        if (library.Ok() && SUCCEEDED(page.Document()->get_all(&all)) && all) {
            CollectInto(library, all, &engine, sample.pageURL.c_str(), &run);
            all->Release();
        }
        return run.items.size();
    };
    ASSERT_EQ(8u, search()) << "the sample page is read";
    ProcessFootprint before = ProcessFootprint::Now();
    for (int i = 1; i <= rounds; ++i) {
        search();
        if (i % checkEvery == 0)
            ASSERT_EQ(before.freeTlsIndexes, FreeTlsIndexes()) << "after " << i << " searches";
    }
    ProcessFootprint after = ProcessFootprint::Now();
    EXPECT_EQ(before.heapBytes, after.heapBytes);
    EXPECT_EQ(before.openHandles, after.openHandles);
    // The platform's own records may move by a few bytes, never by a
    // search's worth each time.
    EXPECT_LT(after.processHeapBytes, before.processHeapBytes + rounds * 4);
}

TEST_P(PluginFrame, ReleaseWithoutCollectAnswersOne)
{
    PluginLibrary library(GetParam());
    ASSERT_TRUE(library.Ok());
    EXPECT_EQ(1, library.Release()());
    EXPECT_EQ(1, library.Release()());
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginFrame, ::testing::ValuesIn(kPlugins),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
