#include "net/MutexInOtherProcess.h"

#include <stdio.h>

#include <string>

#include "system/TestFiles.h"

namespace {

std::string UniqueName(const char* what)
{
    static LONG counter;
    char name[96];
    snprintf(name, sizeof name, "velsor-test-%lu-%ld-%s", GetCurrentProcessId(), InterlockedIncrement(&counter), what);
    return name;
}

}  // namespace

MutexInOtherProcess::MutexInOtherProcess(const char* mutexName, Hold hold)
{
    const std::string ready = UniqueName("ready");
    const std::string release = UniqueName("release");
    m_ready.Attach(CreateEventA(nullptr, TRUE, FALSE, ready.c_str()));
    m_release.Attach(CreateEventA(nullptr, TRUE, FALSE, release.c_str()));
    const std::string tail =
        "\"" + std::string(mutexName) + "\" " + ready + " " + release + (hold == kOwned ? " own" : "");
    if (!m_ready || !m_release || !m_holder.Start(BinPath("velsor_mutex_holder.exe"), tail.c_str()))
        return;
    m_ok = WaitForSingleObject(m_ready.Get(), 20000) == WAIT_OBJECT_0;
}

MutexInOtherProcess::~MutexInOtherProcess()
{
    SetEvent(m_release.Get());
    m_holder.WaitForExit(20000);
}
