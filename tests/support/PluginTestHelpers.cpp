/*
 * Builds engine result pages, runs a plug-in that must succeed, and compares the items it handed
 * out, field by field, with expected items made from a range of numbers.
 */
#include "PluginTestHelpers.h"

#include <gtest/gtest.h>

std::string PluginPage(const std::string& title, const std::string& body)
{
    return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY>" + body + "</BODY></HTML>";
}

PluginRun RunCollecting(const std::string& name, const PluginSettings& settings, const std::string& html,
                        const std::string& pageURL)
{
    PluginRun run;
    // Non-fatal checks, so a failed run is still returned and later comparisons still report.
    EXPECT_TRUE(RunPlugin(name, settings, html, pageURL, &run));
    EXPECT_EQ(1, run.result);
    EXPECT_TRUE(run.outWritten);
    return run;
}

void ExpectItems(const std::vector<PluginItem>& expected, const PluginRun& run, ItemURL url)
{
    // A fatal check returns from this function on a count mismatch, which keeps the indexing below
    // in range.
    ASSERT_EQ(expected.size(), run.items.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(expected[i].link, run.items[i].link);
        // With SameAsLink the item's url is compared with the expected link, and the expected url
        // is ignored.
        EXPECT_EQ(url == ItemURL::SameAsLink ? expected[i].link : expected[i].url, run.items[i].url);
        EXPECT_EQ(expected[i].headerTitle, run.items[i].headerTitle);
        EXPECT_EQ(expected[i].description, run.items[i].description);
        EXPECT_EQ(expected[i].numTitle, run.items[i].numTitle);
    }
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> numbers;
    // Range(1, 3) gives {1, 2, 3}; a first above last gives an empty list.
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

std::vector<PluginItem> ItemsFor(const std::vector<int>& numbers, PluginItem (*make)(int))
{
    std::vector<PluginItem> items;
    for (int n : numbers)
        items.push_back(make(n));
    return items;
}
