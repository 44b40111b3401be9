// Helpers the engine plug-in tests share: the page frame the engines'
// result pages are written into, a run that must succeed, and the
// comparison of the items a run handed out with what was expected.
//
//     PluginRun run = RunCollecting("Holvane", settings, PluginPage("Holvane", "<OL>...</OL>"), pageURL);
//     ExpectItems(ItemsFor(Range(1, 3), Expected), run);
#pragma once

#include <string>
#include <vector>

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
