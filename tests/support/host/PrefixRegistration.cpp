/*
 * Serializes the tests that register the built module in the real registry. The constructor takes
 * a named mutex shared by every process, waiting up to two minutes, and then clears any leftover
 * keys. Register and Unregister run regsvr32 silently on the path of the already loaded module.
 * The destructor clears the keys again and then releases the lock. If the mutex cannot be made or
 * taken, a test failure is recorded and neither removal nor release happens.
 */
#include "host/PrefixRegistration.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

namespace {

const char kLockName[] = "VelsorTests-PrefixRegistration";
// The lock wait is two minutes. A regsvr32 run gets one minute before it is terminated.
const DWORD kLockWait = 120000;
const DWORD kRunWait = 60000;

struct Leftover {
    HKEY root;
    const char* key;
};

// SHDeleteKeyA removes each key together with its subtree. The result is ignored, so keys that are
// already absent do not matter.
const Leftover kLeftovers[] = {
    { HKEY_CLASSES_ROOT, "CLSID\\{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}" },
    { HKEY_CLASSES_ROOT, "TypeLib\\{5E3B7C41-9A1F-4D2E-B6A3-7F19C2E48D05}" },
    { HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl.1" },
    { HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl" },
    { HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Interface\\{5E3B7C40-9A1F-4D2E-B6A3-7F19C2E48D05}" },
    { HKEY_LOCAL_MACHINE,
      "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}" },
    { HKEY_CURRENT_USER,
      "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}" },
    { HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer\\Extensions\\{3D9E5A27-B184-4C6F-9E02-D75A1B8C4F63}" },
    { HKEY_LOCAL_MACHINE, "Software\\Velsor-Com" },
};

}  // namespace

PrefixRegistration::PrefixRegistration()
{
    m_mutex = CreateMutexA(nullptr, FALSE, kLockName);
    if (!m_mutex) {
        ADD_FAILURE() << "cannot make the prefix registration lock";
        return;
    }
    const DWORD waited = WaitForSingleObject(m_mutex, kLockWait);
    // WAIT_ABANDONED still grants ownership: another process ended while it held the mutex. The
    // RemoveAll that follows clears whatever that process left behind.
    m_locked = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if (!m_locked) {
        ADD_FAILURE() << "the prefix registration lock was not free within " << kLockWait << " ms";
        return;
    }
    RemoveAll();
}

PrefixRegistration::~PrefixRegistration()
{
    // Only the owning thread may release the mutex, so an unlocked object just closes its handle.
    if (m_locked) {
        RemoveAll();
        ReleaseMutex(m_mutex);
    }
    if (m_mutex)
        CloseHandle(m_mutex);
}

std::string PrefixRegistration::ModulePath()
{
    char path[MAX_PATH] = "";
    // GetModuleHandleA does not load the module, so the tests must already have loaded
    // VelsorBar.dll.
    GetModuleFileNameA(GetModuleHandleA("VelsorBar.dll"), path, sizeof path);
    return path;
}

int PrefixRegistration::Register() const
{
    return RunRegsvr32("/s \"" + ModulePath() + "\"");
}

int PrefixRegistration::Unregister() const
{
    return RunRegsvr32("/s /u \"" + ModulePath() + "\"");
}

int PrefixRegistration::RunRegsvr32(const std::string& arguments)
{
    std::string command = "regsvr32.exe " + arguments;
    STARTUPINFOA startup = { sizeof startup };
    PROCESS_INFORMATION process = {};
    // CreateProcessA may write into its command-line buffer, hence the mutable string. A process
    // that cannot be started yields -1.
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    // The code starts as DWORD -1, which casts to int -1. So a timeout, or an exit code that
    // cannot be read, reports -1. A run that times out is terminated, so it cannot go on writing
    // keys after the lock is released.
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, kRunWait) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

void PrefixRegistration::RemoveAll()
{
    for (const Leftover& leftover : kLeftovers)
        SHDeleteKeyA(leftover.root, leftover.key);
}
