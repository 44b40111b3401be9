// One engine plug-in library, loaded for one search: its Collect and
// Release exports are bound by name, and when the object goes the
// plug-in's collection is released and the library unloaded.
//
// The plug-in keeps the collection it hands out in its own module state
// until Release; the host copies the items out of it and never keeps a
// pointer to it.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include "kit/UniqueHandle.h"

class CEngineData;
class CParseCollection;

class EnginePlugin {
public:
    typedef int(__cdecl* CollectProc)(IHTMLElementCollection* all, CEngineData* engine, int ieVersion,
                                      CParseCollection** out, const char* pageURL);
    typedef int(__cdecl* ReleaseProc)();

    // Loads the library of that name from the installation folder; Bound()
    // tells whether it has both exports.
    explicit EnginePlugin(const char* fileName);
    // Releases what Collect handed out, then unloads the library.
    ~EnginePlugin();
    EnginePlugin(const EnginePlugin&) = delete;
    EnginePlugin& operator=(const EnginePlugin&) = delete;

    bool Bound() const { return m_collect != NULL && m_release != NULL; }

    // Calls Collect once and, when it succeeded with items, appends copies
    // of them and the result-page addresses to results. Collect's result.
    int CollectInto(IHTMLElementCollection* all, CEngineData& engine, int ieVersion, const char* pageURL,
                    CParseCollection& results);

private:
    ModuleHandle m_module;
    CollectProc m_collect;
    ReleaseProc m_release;
    bool m_collected;
};
