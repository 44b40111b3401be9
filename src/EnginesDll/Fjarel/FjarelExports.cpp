// The Fjarel plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CFjarelCollection.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char*)
{
    return CollectPage<CFjarelCollection>(engine, out, [&](CFjarelCollection& collection) {
        collection.ParseCollection(all, "TR");
        return 1;
    });
}
