// The Tamsel plug-in's Collect export; Release and the entry point are the
// frame's.
#include "CTamselCollection.h"
#include "ElemRuleCollect.h"

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char*)
{
    return CollectWithElemRule<CTamselCollection>(all, engine, out);
}
