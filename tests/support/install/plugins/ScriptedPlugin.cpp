// A test plug-in whose results come from its engine record instead of the
// page: "ele" is the number of items to hand out (none without it), and the
// words of "sec" change the run: "fail" (Collect answers 0), "null" (Collect
// answers 1 and hands out NULL), "paging" (next and previous result pages).
// Item k (from 1) links "http://click.scripted.test/go?to=site<k>" to the
// page "http://site<k>.scripted.test/page.html", titled "Site <k>",
// described "About site <k>", numbered "<k>.".
//
// Like the engine plug-ins it keeps the collection of its latest Collect
// until Release or the next Collect. Built a second time without Release.
// Nothing here throws.
#include <windows.h>
#include <mshtml.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "EngineData.h"
#include "ObjectURL.h"
#include "ParseCollection.h"
#include "ScriptedPluginRecord.h"

namespace {

ScriptedPluginRecord g_record;

class ScriptedCollection : public CParseCollection {
public:
    ScriptedCollection() : CParseCollection("Scripted", eSearch) { ++g_record.liveCollections; }
    ~ScriptedCollection() override { --g_record.liveCollections; }
};

ScriptedCollection* g_collection;

void DeleteCollection()
{
    delete g_collection;
    g_collection = NULL;
}

void Copy(char* target, size_t size, const char* text)
{
    lstrcpynA(target, text != NULL ? text : "", static_cast<int>(size));
}

bool HasWord(const char* words, const char* word)
{
    return words != NULL && strstr(words, word) != NULL;
}

int PageLength(IHTMLElementCollection* all)
{
    long length = -1;
    if (all == NULL || FAILED(all->get_length(&length)))
        return -1;
    return static_cast<int>(length);
}

void AddItems(CParseCollection& collection, int count)
{
    for (int k = 1; k <= count; ++k) {
        char link[100], title[40], page[100], description[40], number[20];
        snprintf(link, sizeof link, "http://click.scripted.test/go?to=site%d", k);
        snprintf(title, sizeof title, "Site %d", k);
        snprintf(page, sizeof page, "http://site%d.scripted.test/page.html", k);
        snprintf(description, sizeof description, "About site %d", k);
        snprintf(number, sizeof number, "%d.", k);
        CObjectURL* item = new (std::nothrow) CObjectURL(link, title, page, description, number);
        if (item != NULL)
            collection.GetMembers().AddTail(item);
    }
}

}  // namespace

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int ieVersion, CParseCollection** out,
        const char* pageURL)
{
    ++g_record.collectCalls;
    g_record.ieVersion = ieVersion;
    g_record.engineGiven = engine != NULL;
    g_record.pageLength = PageLength(all);
    Copy(g_record.pageURL, sizeof g_record.pageURL, pageURL);
    Copy(g_record.engineName, sizeof g_record.engineName, engine != NULL ? engine->EngineName() : NULL);
    DeleteCollection();
    g_collection = new (std::nothrow) ScriptedCollection;
    if (g_collection == NULL || engine == NULL || HasWord(engine->GetSec(), "fail"))
        return 0;
    AddItems(*g_collection, engine->GetElem() != NULL ? atoi(engine->GetElem()) : 0);
    if (HasWord(engine->GetSec(), "paging")) {
        g_collection->GetMembers().SetNextURL("http://scripted.test/find?page=next");
        g_collection->GetMembers().SetPrevURL("http://scripted.test/find?page=prev");
    }
    *out = HasWord(engine->GetSec(), "null") ? NULL : g_collection;
    return 1;
}

#ifndef SCRIPTED_WITHOUT_RELEASE
extern "C" int __cdecl Release()
{
    ++g_record.releaseCalls;
    DeleteCollection();
    return 1;
}
#endif

extern "C" ScriptedPluginRecord* __cdecl ScriptedRecord()
{
    return &g_record;
}

// The runtime's exception reserve goes with the library, as in the engine
// plug-ins; the collection does not, so that a host that never calls
// Release leaves it on the heap.
namespace __gnu_cxx {
void __freeres();
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_DETACH && reserved == NULL)
        __gnu_cxx::__freeres();
    return TRUE;
}
