// A sample result page for every engine plug-in, written the way that
// engine writes its results, for the tests and the benchmark that treat all
// plug-ins alike: numbered results, optionally wrapped in layout containers
// of the tag the plug-in reads results from, and a link to the next result
// page that the plug-in recognises.
//
//     for (const EngineSample& sample : EngineSamples()) {
//         SCOPED_TRACE(sample.name);
//         PluginRun run = RunCollecting(sample.name, sample.settings, sample.page(1, 8, 2), sample.pageURL);
//         ExpectItems(ItemsFor(Range(1, 8), sample.item), run);
//     }
#pragma once

#include <string>
#include <vector>

#include "PluginLoader.h"
#include "PluginTestHelpers.h"

struct EngineSample {
    const char* name;
    PluginSettings settings;
    std::string pageURL;
    // Results first to last inside depth layout containers, each one an
    // element of the plug-in's container tag, then the next-page link made
    // from nextHref (none when it is empty).
    std::string (*page)(int first, int last, int depth, const std::string& nextHref);
    // The item result n gives.
    PluginItem (*item)(int n);
    // The href of a link the plug-in takes as the next page from pageURL;
    // more arguments may be appended to it. A plug-in that pages by a form
    // makes this address from the form and ignores what is appended.
    std::string nextHref;
    bool pagesByForm;
    // The fewest results a page must hold for the plug-in to list any.
    int fewestListed;
};

const std::vector<EngineSample>& EngineSamples();
// The sample of the plug-in called name; a test failure and the first
// sample when there is none.
const EngineSample& EngineSampleOf(const std::string& name);

// The page of results first to last with the sample's next-page link.
std::string SamplePage(const EngineSample& sample, int first, int last, int depth = 0);

// html inside depth pairs of open and close.
std::string Nest(const std::string& html, const std::string& open, const std::string& close, int depth);
// The page with everything in its body inside depth layout tables.
std::string InLayoutTables(const std::string& page, int depth);
