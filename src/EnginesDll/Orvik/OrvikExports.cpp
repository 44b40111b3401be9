// The Orvik plug-in's Collect export; Release and the entry point are the
// frame's.
#include "COrvikCollection.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<COrvikCollection>(engine, out, [&](COrvikCollection& collection) {
        collection.ParseResultElements(all, "OL", pageURL);
        return 1;
    });
}
