/*
 * Makes a uniquely named key under the current user's sandbox root and overrides HKEY_CLASSES_ROOT
 * with it for this process; the destructor drops the override, closes the key and deletes its
 * whole tree.
 */
#include "host/ClassesRootSandbox.h"

#include <shlwapi.h>
#include <stdio.h>

namespace {

const char kSandboxRoot[] = "Software\\VelsorTests\\Classes";

}  // namespace

ClassesRootSandbox::ClassesRootSandbox()
{
    static LONG counter;
    char name[64];
    // Process id, tick count and a process-wide counter keep names apart across processes and
    // across sandboxes made within one tick.
    snprintf(name, sizeof name, "%lu-%lu-%ld", GetCurrentProcessId(), GetTickCount(), InterlockedIncrement(&counter));
    m_name = name;
    const std::string path = std::string(kSandboxRoot) + "\\" + m_name;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_classes,
                        nullptr) != ERROR_SUCCESS) {
        m_classes = nullptr;
        return;
    }
    RegOverridePredefKey(HKEY_CLASSES_ROOT, m_classes);
}

ClassesRootSandbox::~ClassesRootSandbox()
{
    if (!m_classes)
        return;
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(m_classes);
    HKEY root = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSandboxRoot, 0, KEY_ALL_ACCESS, &root) != ERROR_SUCCESS)
        return;
    SHDeleteKeyA(root, m_name.c_str());
    RegCloseKey(root);
}
