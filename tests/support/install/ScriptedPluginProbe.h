// Keeps a scripted test plug-in of an installation loaded while the test
// runs, so that its record of calls outlives the bar's unloading, and reads
// that record. Releases its hold when it goes.
#pragma once

#include <windows.h>

#include <string>

#include "install/plugins/ScriptedPluginRecord.h"

class ScriptedPluginProbe {
public:
    explicit ScriptedPluginProbe(const std::string& path);
    ~ScriptedPluginProbe();
    ScriptedPluginProbe(const ScriptedPluginProbe&) = delete;
    ScriptedPluginProbe& operator=(const ScriptedPluginProbe&) = delete;

    bool Ok() const { return m_record != nullptr; }
    const ScriptedPluginRecord& Record() const { return *m_record; }

private:
    HMODULE m_module = nullptr;
    ScriptedPluginRecord* m_record = nullptr;
};

// Whether the library of that path is loaded in the process.
bool LibraryLoaded(const std::string& path);
