// The Quarn plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CQuarnCollection.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CQuarnCollection>(engine, out, [&](CQuarnCollection& collection) {
        collection.ParseResultElements(all, nullptr, pageURL);
        return 1;
    });
}
