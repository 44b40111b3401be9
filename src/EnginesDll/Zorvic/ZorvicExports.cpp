// The Zorvic plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CSettingCopy.h"
#include "CZorvicCollection.h"
#include "EngineData.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char*)
{
    return CollectPage<CZorvicCollection>(engine, out, [&](CZorvicCollection& collection) {
        CSettingCopy itemTag(engine->GetElem());
        collection.ParseCollection(all, itemTag.Get());
        return 1;
    });
}
