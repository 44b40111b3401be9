// The Ombrel plug-in's Collect export; Release and the entry point are the
// frame's.
#include "COmbrelCollection.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char*)
{
    return CollectPage<COmbrelCollection>(engine, out, [&](COmbrelCollection& collection) {
        collection.ParseCollection(all, "SPAN");
        return 1;
    });
}
