// What every engine plug-in shares with the bar: the two exports it is
// called through, and the export switch of the classes compiled into each
// plug-in.
#pragma once

#ifdef VELSOR_PLUGIN_BUILD
#define VELSOR_PLUGIN_API __declspec(dllexport)
#else
#define VELSOR_PLUGIN_API
#endif

struct IHTMLElementCollection;
class CEngineData;
class CParseCollection;

// The plug-in exports, bound by name: "Collect" and "Release".
typedef int (__cdecl* CollectProc)(IHTMLElementCollection* all, CEngineData* engine, int ieVersion,
                                   CParseCollection** out, const char* pageURL);
typedef int (__cdecl* ReleaseProc)();
