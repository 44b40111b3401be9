/*
 * Builds the result pages and expected items the plug-in tests use and wraps the rounds of
 * PluginLoader for their common checks. RunCollecting and ExpectItems turn a run into GoogleTest
 * expectations. ReadHandedOutCollection and RunWithoutPageAndAddress give RoundOnPage their own
 * bodies, so their Collect calls fall between loading the library and the Release check.
 */
#include "PluginTestHelpers.h"

#include <gtest/gtest.h>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "ParseCollection.h"

std::string PluginPage(const std::string& title, const std::string& body)
{
    // title and body are pasted in unescaped, so a body can carry any markup a test needs.
    return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY>" + body + "</BODY></HTML>";
}

PluginRun RunCollecting(const std::string& name, const PluginSettings& settings, const std::string& html,
                        const std::string& pageURL)
{
    PluginRun run;
    // EXPECT rather than ASSERT, so the run is returned even after a failure and the caller's own
    // checks still report.
    EXPECT_TRUE(RunPlugin(name, settings, html, pageURL, &run));
    EXPECT_EQ(1, run.result);
    EXPECT_TRUE(run.outWritten);
    return run;
}

void ExpectItems(const std::vector<PluginItem>& expected, const PluginRun& run, ItemURL url)
{
    // A count mismatch returns from the function, so the loop never indexes past run.items.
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
    // first greater than last gives an empty list; Range(1, 8) gives eight numbers.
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

::testing::AssertionResult ReadHandedOutCollection(const std::string& name, const PluginSettings& settings,
                                                   const std::string& html, const std::string& pageURL,
                                                   HandedOutCollection* collection)
{
    HtmlDocument page(html, pageURL);
    return RoundOnPage(name, &settings, page,
                       [&](const PluginLibrary& library, IHTMLElementCollection* all, CEngineData* engine) {
                           CParseCollection* out = kPoisonCollection;
                           // Version 6 here, where CollectInto passes 5.
                           int result = library.Collect()(all, engine, 6, &out, pageURL.c_str());
                           if (result != 1)
                               return ::testing::AssertionFailure() << "Collect answered " << result;
                           // An untouched out and a NULL one both fail, before anything is read
                           // from the collection.
                           if (out == kPoisonCollection || !out)
                               return ::testing::AssertionFailure() << "Collect handed out no collection";
                           // Read inside the body, so the collection is examined before
                           // RoundOnPage calls Release.
                           collection->engineName = out->GetEngineName() ? out->GetEngineName() : "";
                           collection->type = out->GetType();
                           collection->count = out->GetCount();
                           return ::testing::AssertionSuccess();
                       });
}

::testing::AssertionResult RunWithoutPageAndAddress(const std::string& name, const PluginSettings& settings,
                                                    const std::string& html, const std::string& pageURL,
                                                    PluginRun* withoutPage, PluginRun* withoutAddress)
{
    HtmlDocument page(html, pageURL);
    return RoundOnPage(name, &settings, page,
                       [&](const PluginLibrary& library, IHTMLElementCollection* all, CEngineData* engine) {
                           // Both calls share one library and record with no Release between them;
                           // CollectInto appends items, so runs passed in non-empty keep their
                           // earlier items.
                           CollectInto(library, nullptr, engine, pageURL.c_str(), withoutPage);
                           CollectInto(library, all, engine, nullptr, withoutAddress);
                           return ::testing::AssertionSuccess();
                       });
}
