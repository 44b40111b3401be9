// The Dravel plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CDravelCollection.h"
#include "CSettingCopy.h"
#include "EngineData.h"
#include "PluginModule.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CDravelCollection>(engine, out, [&](CDravelCollection& collection) {
        // The engine's element rule names the tag of the result containers.
        CSettingCopy containerTag(engine->GetElem());
        collection.ParseResultElements(all, containerTag.Get(), pageURL);
        return 1;
    });
}
