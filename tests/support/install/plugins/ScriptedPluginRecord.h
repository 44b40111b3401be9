// What a scripted test plug-in saw and did, kept in its module state. A
// test that holds the library loaded (so that the bar's unloading does not
// end it) reads it through the export "ScriptedRecord".
#pragma once

struct ScriptedPluginRecord {
    int collectCalls;
    int releaseCalls;
    int liveCollections;  // made by Collect and not deleted yet
    int ieVersion;        // arguments of the latest Collect
    int engineGiven;
    int pageLength;       // length of the element collection; -1 without one
    char pageURL[300];
    char engineName[64];
};

typedef ScriptedPluginRecord*(__cdecl* ScriptedRecordProc)();
