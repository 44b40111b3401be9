// What every plug-in owes a browser that searches all day: each result once
// whatever layout surrounds it, no box from a page's text, and no page
// that freezes the browser. Each plug-in runs over its own sample results.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "plugin/EngineSamples.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"
#include "system/MsgBoxCatcher.h"

namespace {

// count "&a" arguments.
std::string Arguments(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "&a";
    return text;
}

int ArgumentCount(const std::string& href)
{
    size_t query = href.find('?');
    if (query == std::string::npos)
        return 0;
    int count = 1;
    for (size_t i = query; i < href.size(); ++i)
        count += href[i] == '&';
    return count;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

// Results inside layout containers of the tag the plug-in reads results from
// were read once for each container around them; the list holds each once,
// in page order, as on a page without layout.
TEST(EveryPlugin, ResultsInsideLayoutOfTheirOwnTagComeOnceInOrder)
{
    for (const EngineSample& sample : EngineSamples()) {
        SCOPED_TRACE(sample.name);
        for (int count : { 2, 8 }) {
            SCOPED_TRACE(std::to_string(count) + " results");
            std::vector<PluginItem> expected;
            if (count >= sample.fewestListed)
                expected = ItemsFor(Range(1, count), sample.item);
            for (int depth : { 0, 1, 2 }) {
                SCOPED_TRACE("layout depth " + std::to_string(depth));
                PluginRun run = RunCollecting(sample.name, sample.settings, SamplePage(sample, 1, count, depth),
                                              sample.pageURL);
                ExpectItems(expected, run);
                EXPECT_EQ(sample.nextHref, run.nextURL);
            }
        }
    }
}

// A link or page address of more than 50 query arguments is web text: it is
// read without a box, by its first 50 arguments.
TEST(EveryPlugin, LinksOfManyArgumentsRaiseNoBox)
{
    const std::string manyAs = "<A href=\"?a" + Arguments(50) + "\">Many arguments</A>";
    for (const EngineSample& sample : EngineSamples()) {
        SCOPED_TRACE(sample.name);
        // The arguments that count come first, then enough for 51 and more.
        const std::string filler = Arguments(51 - ArgumentCount(sample.nextHref));
        const std::string nextHref = sample.nextHref + filler;
        std::string html = sample.page(1, 8, 0, nextHref);
        html.insert(html.rfind("</BODY>"), manyAs);
        MsgBoxCatcher catcher;
        PluginRun run = RunCollecting(sample.name, sample.settings, html, sample.pageURL + Arguments(60));
        EXPECT_EQ(0u, catcher.Count());
        ExpectItems(ItemsFor(Range(1, 8), sample.item), run);
        EXPECT_EQ(sample.pagesByForm ? sample.nextHref : nextHref, run.nextURL);
    }
}

// One result inside 800 nested tables: the walk takes time in proportion to
// the page, not to the square of its depth. The limit is generous; the
// benchmark gives the real figure.
TEST(EveryPlugin, EightHundredNestedTablesAreReadWithinASecond)
{
    const double limitMs = 1000.0;
    for (const EngineSample& sample : EngineSamples()) {
        SCOPED_TRACE(sample.name);
        const std::string html = InLayoutTables(SamplePage(sample, 1, 1), 800);
        HtmlDocument page(html, sample.pageURL);
        PluginRun run;
        {
            PluginOnPage plugin(sample.name, page);
            ASSERT_TRUE(plugin.Ready());
            CEngineData engine;
            FillEngine(engine, sample.settings);
            LARGE_INTEGER start;
            LARGE_INTEGER end;
            QueryPerformanceCounter(&start);
            CollectInto(plugin.Library(), plugin.All(), &engine, sample.pageURL.c_str(), &run);
            QueryPerformanceCounter(&end);
            EXPECT_LT(Milliseconds(start, end), limitMs);
        }
        EXPECT_EQ(1, run.result);
        ExpectItems(sample.fewestListed > 1 ? std::vector<PluginItem>() : ItemsFor({ 1 }, sample.item), run);
        EXPECT_TRUE(page.AllReleased());
    }
}
