// Helpers the engine plug-in tests share: the page frame the engines'
// result pages are written into, a run that must succeed, and the
// comparison of the items a run handed out with what was expected.
//
//     PluginRun run = RunCollecting("Holvane", settings, PluginPage("Holvane", "<OL>...</OL>"), pageURL);
//     ExpectItems(ItemsFor(Range(1, 3), Expected), run);
#pragma once

#include <string>
#include <vector>

#include "CollectionType.h"
#include "PluginLoader.h"

// body inside HTML and BODY, with a HEAD holding only the title.
std::string PluginPage(const std::string& title, const std::string& body);

// RunPlugin with an engine record; Collect must answer 1 and write its out
// argument.
PluginRun RunCollecting(const std::string& name, const PluginSettings& settings, const std::string& html,
                        const std::string& pageURL);

// What an item's address is compared with: the expected url, or (for
// engines that give the link as the address too) the expected link.
enum class ItemURL { AsExpected, SameAsLink };

// Every field of every item, in order; the count first.
void ExpectItems(const std::vector<PluginItem>& expected, const PluginRun& run,
                 ItemURL url = ItemURL::AsExpected);

// first, first + 1, ... last.
std::vector<int> Range(int first, int last);

// The items make(n) describes, one for each number.
std::vector<PluginItem> ItemsFor(const std::vector<int>& numbers, PluginItem (*make)(int));

// What the collection a plug-in handed out says of itself.
struct HandedOutCollection {
    std::string engineName;
    eCollectionType type = eCollectionType();
    int count = -1;
};

// Collect once, as a version 6 browser would call it, over html with the
// engine record settings give, and reads the collection handed out before
// Release. Fails when the library cannot be used, Collect does not answer
// 1, leaves its out argument untouched or hands out NULL, Release does not
// answer 1 or a reference taken on the page is not given back.
::testing::AssertionResult ReadHandedOutCollection(const std::string& name, const PluginSettings& settings,
                                                   const std::string& html, const std::string& pageURL,
                                                   HandedOutCollection* collection);

// With one library and engine record: Collect without a page, then over
// html without a page address. Fails when the library cannot be used,
// Release does not answer 1 or a reference taken on the page is not given
// back; what each call gave is left to the caller to judge.
::testing::AssertionResult RunWithoutPageAndAddress(const std::string& name, const PluginSettings& settings,
                                                    const std::string& html, const std::string& pageURL,
                                                    PluginRun* withoutPage, PluginRun* withoutAddress);
