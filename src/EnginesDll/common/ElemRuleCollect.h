// The Collect body of the plug-ins that walk the page in their own
// ParseCollection: the tag argument is a copy of the engine's Elem rule in a
// buffer of 100 bytes; the page address is not used.
#pragma once

#include "CSettingCopy.h"
#include "EngineData.h"
#include "PluginModule.h"

template <class TCollection>
int CollectWithElemRule(IHTMLElementCollection* all, CEngineData* engine, CParseCollection** out)
{
    return CollectPage<TCollection>(engine, out, [&](TCollection& collection) {
        CSettingCopy elem(engine->GetElem());
        collection.ParseCollection(all, elem.Get());
        return 1;
    });
}
