// The Nivra plug-in's Collect export; Release and the entry point are the
// frame's.
#include <cstring>

#include "CNivraCollection.h"
#include "PluginModule.h"

namespace {

// Audio searches have a page of their own that is not read.
const char kAudioSearch[] = "fs=aud";

}  // namespace

extern "C" int __cdecl Collect(IHTMLElementCollection* all, CEngineData* engine, int, CParseCollection** out,
                               const char* pageURL)
{
    return CollectPage<CNivraCollection>(engine, out, [&](CNivraCollection& collection) {
        if (pageURL && strstr(pageURL, kAudioSearch))
            return 0;
        collection.ParseResultElements(all, nullptr, pageURL);
        return 1;
    });
}
