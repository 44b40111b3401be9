// The Zeb plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CSettingCopy.h"
#include "CZebCollection.h"
#include "EngineData.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CZebCollection>(engine, out, [&](CZebCollection& collection) {
        CSettingCopy elementRule(engine->GetElem());
        collection.ParseResultElements(all, elementRule.Get(), pageURL);
        return 1;
    });
}
