#include "net/MutexInOtherProcess.h"

#include <stdio.h>

#include "system/TestFiles.h"

namespace {

std::string UniqueName(const char* what)
{
    static LONG counter;
    char name[96];
    snprintf(name, sizeof name, "velsor-test-%lu-%ld-%s", GetCurrentProcessId(), InterlockedIncrement(&counter),
             what);
    return name;
}

}  // namespace

MutexInOtherProcess::MutexInOtherProcess(const char* mutexName)
{
    const std::string ready = UniqueName("ready");
    const std::string release = UniqueName("release");
    m_ready = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    m_release = CreateEventA(nullptr, TRUE, FALSE, release.c_str());
    std::string command = "\"" + BinPath("velsor_mutex_holder.exe") + "\" \"" + mutexName + "\" " + ready + " " + release;
    STARTUPINFOA startup = { sizeof startup };
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    CloseHandle(process.hThread);
    m_process = process.hProcess;
    HANDLE either[] = { m_ready, m_process };
    m_ok = WaitForMultipleObjects(2, either, FALSE, 20000) == WAIT_OBJECT_0;
}

MutexInOtherProcess::~MutexInOtherProcess()
{
    SetEvent(m_release);
    if (m_process) {
        WaitForSingleObject(m_process, 20000);
        CloseHandle(m_process);
    }
    CloseHandle(m_ready);
    CloseHandle(m_release);
}
