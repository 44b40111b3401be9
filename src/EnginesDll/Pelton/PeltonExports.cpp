// The Pelton plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CPeltonCollection.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CPeltonCollection>(engine, out, [&](CPeltonCollection& collection) {
        collection.ParseResultElements(all, "Font", pageURL);
        return 1;
    });
}
