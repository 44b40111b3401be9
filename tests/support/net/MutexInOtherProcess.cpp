/*
 * Starts velsor_mutex_holder.exe, which makes the named mutex (and with kOwned also takes it). The
 * two sides signal each other through two uniquely named manual-reset events: ready says the mutex
 * is held, and release lets the process end.
 */
#include "net/MutexInOtherProcess.h"

#include <string>

#include "process/UniqueObjectName.h"
#include "system/TestFiles.h"

MutexInOtherProcess::MutexInOtherProcess(const char* mutexName, Hold hold)
{
    const std::string ready = UniqueObjectName("ready");
    const std::string release = UniqueObjectName("release");
    m_ready.Attach(CreateEventA(nullptr, TRUE, FALSE, ready.c_str()));
    m_release.Attach(CreateEventA(nullptr, TRUE, FALSE, release.c_str()));
    const std::string tail =
        "\"" + std::string(mutexName) + "\" " + ready + " " + release + (hold == kOwned ? " own" : "");
    if (!m_ready || !m_release || !m_holder.Start(BinPath("velsor_mutex_holder.exe"), tail.c_str()))
        return;
    // Ok stays false when either event, the start of the process or this 20 s wait fails.
    m_ok = WaitForSingleObject(m_ready.Get(), 20000) == WAIT_OBJECT_0;
}

MutexInOtherProcess::~MutexInOtherProcess()
{
    SetEvent(m_release.Get());
    m_holder.WaitForExit(20000);
}
