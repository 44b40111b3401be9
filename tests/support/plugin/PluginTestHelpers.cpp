#include "PluginTestHelpers.h"

#include <gtest/gtest.h>
#include <cstdint>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "ParseCollection.h"

std::string PluginPage(const std::string& title, const std::string& body)
{
    return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY>" + body + "</BODY></HTML>";
}

PluginRun RunCollecting(const std::string& name, const PluginSettings& settings, const std::string& html,
                        const std::string& pageURL)
{
    PluginRun run;
    EXPECT_TRUE(RunPlugin(name, settings, html, pageURL, &run));
    EXPECT_EQ(1, run.result);
    EXPECT_TRUE(run.outWritten);
    return run;
}

void ExpectItems(const std::vector<PluginItem>& expected, const PluginRun& run, ItemURL url)
{
    ASSERT_EQ(expected.size(), run.items.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(expected[i].link, run.items[i].link);
        EXPECT_EQ(url == ItemURL::SameAsLink ? expected[i].link : expected[i].url, run.items[i].url);
        EXPECT_EQ(expected[i].headerTitle, run.items[i].headerTitle);
        EXPECT_EQ(expected[i].description, run.items[i].description);
        EXPECT_EQ(expected[i].numTitle, run.items[i].numTitle);
    }
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> numbers;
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
    CParseCollection* const poison = reinterpret_cast<CParseCollection*>(static_cast<uintptr_t>(0xdeadbeef));
    HtmlDocument page(html, pageURL);
    {
        PluginLibrary library(name);
        if (!library.Ok())
            return ::testing::AssertionFailure() << name << ".dll cannot be loaded or lacks Collect/Release";
        IHTMLElementCollection* all = nullptr;
        if (FAILED(page.Document()->get_all(&all)) || !all)
            return ::testing::AssertionFailure() << "the page has no element collection";
        CEngineData engine;
        FillEngine(engine, settings);
        CParseCollection* out = poison;
        int result = library.Collect()(all, &engine, 6, &out, pageURL.c_str());
        all->Release();
        if (result != 1)
            return ::testing::AssertionFailure() << "Collect answered " << result;
        if (out == poison || !out)
            return ::testing::AssertionFailure() << "Collect handed out no collection";
        collection->engineName = out->GetEngineName() ? out->GetEngineName() : "";
        collection->type = out->GetType();
        collection->count = out->GetCount();
        if (library.Release()() != 1)
            return ::testing::AssertionFailure() << "Release did not answer 1";
    }
    return page.AllReleased();
}

::testing::AssertionResult RunWithoutPageAndAddress(const std::string& name, const PluginSettings& settings,
                                                    const std::string& html, const std::string& pageURL,
                                                    PluginRun* withoutPage, PluginRun* withoutAddress)
{
    HtmlDocument page(html, pageURL);
    {
        PluginLibrary library(name);
        if (!library.Ok())
            return ::testing::AssertionFailure() << name << ".dll cannot be loaded or lacks Collect/Release";
        CEngineData engine;
        FillEngine(engine, settings);
        CollectInto(library, nullptr, &engine, pageURL.c_str(), withoutPage);

        IHTMLElementCollection* all = nullptr;
        if (FAILED(page.Document()->get_all(&all)) || !all)
            return ::testing::AssertionFailure() << "the page has no element collection";
        CollectInto(library, all, &engine, nullptr, withoutAddress);
        all->Release();
        if (library.Release()() != 1)
            return ::testing::AssertionFailure() << "Release did not answer 1";
    }
    return page.AllReleased();
}
