// The Kelvane plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CKelvaneCollection.h"
#include "CSettingCopy.h"
#include "EngineData.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CKelvaneCollection>(engine, out, [&](CKelvaneCollection& collection) {
        CSettingCopy elem(engine->GetElem());
        collection.ParseResultElements(all, elem.Get(), pageURL);
        return 1;
    });
}
