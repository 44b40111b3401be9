// Module state of a plug-in library and the frame of its Collect export.
//
// The library keeps the collection of its latest Collect until Release, a
// later Collect or the unloading of the library deletes it. The engine
// record belongs to the bar and lives only while Collect runs, so the module
// engine is set for the duration of the call and NULL otherwise.
#pragma once

#include <new>

#include "ParseCollection.h"
#include "RepeatedItems.h"
#include "kit/ComBoundary.h"

class CEngineData;

CEngineData* ModuleEngine();

// Empties and deletes the module collection, if any.
void DeleteModuleCollection();

// Sets the module engine for its lifetime.
class CModuleEngineScope {
public:
    explicit CModuleEngineScope(CEngineData* engine);
    ~CModuleEngineScope();
    CModuleEngineScope(const CModuleEngineScope&) = delete;
    CModuleEngineScope& operator=(const CModuleEngineScope&) = delete;
};

void SetModuleCollection(CParseCollection* collection);

// The body of every plug-in's Collect: checks the engine record, replaces
// the module collection by a new TCollection, runs walk(collection) with the
// module engine set, and hands the collection out without items that repeat
// earlier ones. walk answers 0 when the page must not be collected. Nothing
// throws out of it.
template <class TCollection, class Walk>
int CollectPage(CEngineData* engine, CParseCollection** out, Walk walk)
{
    return GuardedCall(0, [&] {
        if (!engine)
            return 0;
        DeleteModuleCollection();
        TCollection* collection = new (std::nothrow) TCollection;
        if (!collection)
            return 0;
        SetModuleCollection(collection);
        CModuleEngineScope scope(engine);
        if (!walk(*collection))
            return 0;
        DropRepeatedItems(collection->GetMembers());
        if (out)
            *out = collection;
        return 1;
    });
}

extern "C" int __cdecl Release();
