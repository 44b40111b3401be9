// The Fennix plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CFennixCollection.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CFennixCollection>(engine, out, [&](CFennixCollection& collection) {
        collection.ParseResultElements(all, "table", pageURL);
        return 1;
    });
}
