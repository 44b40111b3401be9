// The Holvane plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CHolvaneCollection.h"
#include "CSettingCopy.h"
#include "EngineData.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char*)
{
    return CollectPage<CHolvaneCollection>(engine, out, [&](CHolvaneCollection& collection) {
        CSettingCopy elem(engine->GetElem());
        collection.ParseCollection(all, elem.Get());
        return 1;
    });
}
