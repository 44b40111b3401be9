// The Tamsel plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CTamselCollection.h"
#include "CSettingCopy.h"
#include "EngineData.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char*)
{
    return CollectPage<CTamselCollection>(engine, out, [&](CTamselCollection& collection) {
        CSettingCopy elementRule(engine->GetElem());
        collection.ParseCollection(all, elementRule.Get());
        return 1;
    });
}
