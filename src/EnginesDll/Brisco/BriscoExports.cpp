// The Brisco plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CBriscoCollection.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CBriscoCollection>(engine, out, [&](CBriscoCollection& collection) {
        collection.ParseResultElements(all, nullptr, pageURL);
        return 1;
    });
}
