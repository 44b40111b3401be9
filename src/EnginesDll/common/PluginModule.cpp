#include "PluginModule.h"

#include <windows.h>

#include "ParseCollection.h"
#include "kit/RuntimeReserve.h"

namespace {

CParseCollection* g_collection = nullptr;
CEngineData* g_engine = nullptr;

}  // namespace

CEngineData* ModuleEngine()
{
    return g_engine;
}

void SetModuleCollection(CParseCollection* collection)
{
    g_collection = collection;
}

void DeleteModuleCollection()
{
    CParseCollection* collection = g_collection;
    g_collection = nullptr;
    if (!collection)
        return;
    collection->CleanMemberList();
    delete collection;
}

CModuleEngineScope::CModuleEngineScope(CEngineData* engine)
{
    g_engine = engine;
}

CModuleEngineScope::~CModuleEngineScope()
{
    g_engine = nullptr;
}

extern "C" int __cdecl Release()
{
    DeleteModuleCollection();
    return 1;
}

// A caller that unloads the library without calling Release leaves the
// newest collection to go with the library; the runtime's exception reserve
// goes with it too: the bar loads a plug-in for every result page, and each
// load would otherwise leave its reserve behind on the heap.
// At process exit (reserved not NULL) nothing is freed: the heap goes with
// the process.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        g_collection = nullptr;
        g_engine = nullptr;
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        Release();
        FreeRuntimeReserve();
    }
    return TRUE;
}
