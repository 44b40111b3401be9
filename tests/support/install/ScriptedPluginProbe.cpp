/*
 * Loads a plug-in, keeps what its ScriptedRecord export returns when there is one, and frees the
 * library on destruction; LibraryLoaded checks whether a module is loaded.
 */
#include "install/ScriptedPluginProbe.h"

ScriptedPluginProbe::ScriptedPluginProbe(const std::string& path)
{
    m_module = LoadLibraryA(path.c_str());
    if (!m_module)
        return;
    auto record = reinterpret_cast<ScriptedRecordProc>(reinterpret_cast<void*>(GetProcAddress(m_module, "ScriptedRecord")));
    if (record)
        m_record = record();
}

ScriptedPluginProbe::~ScriptedPluginProbe()
{
    if (m_module)
        FreeLibrary(m_module);
}

bool LibraryLoaded(const std::string& path)
{
    return GetModuleHandleA(path.c_str()) != nullptr;
}
