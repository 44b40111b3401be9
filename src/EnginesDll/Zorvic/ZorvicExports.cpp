// The Zorvic plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CZorvicCollection.h"
#include "ElemRuleCollect.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char*)
{
    return CollectWithElemRule<CZorvicCollection>(all, engine, out);
}
