/*
 * Redirects HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER to two subkeys of a uniquely named key under
 * the real HKEY_CURRENT_USER, and removes that key when the sandbox goes. The static helpers go
 * through whatever the predefined keys point to at the time, so while a sandbox lives they reach
 * only its keys.
 */
#include "RegistrySandbox.h"

#include <shlwapi.h>
#include <cstdio>

namespace {

const char kSandboxRoot[] = "Software\\VelsorTests";

// Opens the key, creating it and any missing parent keys. Ok() and the helpers test the returned
// RegKey for success.
RegKey CreateKey(HKEY root, const std::string& path)
{
    RegKey key;
    RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr);
    return key;
}

}  // namespace

RegistrySandbox::RegistrySandbox()
{
    static LONG counter;
    char name[64];
    // Process id, tick and a per-process counter keep sandboxes apart, even two made within the
    // same tick in one process.
    snprintf(name, sizeof(name), "%lu-%lu-%ld", GetCurrentProcessId(), GetTickCount(),
             InterlockedIncrement(&counter));
    m_name = name;
    std::string base = std::string(kSandboxRoot) + "\\" + m_name;
    // Both keys are created before either override, so they land under the real HKEY_CURRENT_USER.
    m_machine = CreateKey(HKEY_CURRENT_USER, base + "\\Machine");
    m_user = CreateKey(HKEY_CURRENT_USER, base + "\\User");
    if (!Ok())
        return;
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine.Get());
    RegOverridePredefKey(HKEY_CURRENT_USER, m_user.Get());
}

RegistrySandbox::~RegistrySandbox()
{
    // The overrides are undone first so that the open below reaches the real HKEY_CURRENT_USER.
    // The sandbox's handles are closed before its tree is deleted.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    m_machine.Reset();
    m_user.Reset();
    RegKey root;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSandboxRoot, 0, KEY_ALL_ACCESS, root.Out()) != ERROR_SUCCESS)
        return;
    SHDeleteKeyA(root.Get(), m_name.c_str());
}

bool RegistrySandbox::SetString(HKEY root, const char* path, const char* name, const char* value)
{
    RegKey key = CreateKey(root, path);
    // The length counts the terminator: "abc" writes 4 bytes.
    return key && RegSetValueExA(key.Get(), name, 0, REG_SZ, (const BYTE*)value, lstrlenA(value) + 1) == ERROR_SUCCESS;
}

bool RegistrySandbox::SetDword(HKEY root, const char* path, const char* name, DWORD value)
{
    RegKey key = CreateKey(root, path);
    return key && RegSetValueExA(key.Get(), name, 0, REG_DWORD, (const BYTE*)&value, sizeof(value)) == ERROR_SUCCESS;
}

bool RegistrySandbox::GetString(HKEY root, const char* path, const char* name, std::string* value)
{
    RegKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return false;
    char buffer[4096];
    // One byte is held back so that buffer[size] stays inside the buffer, even for a 4095-byte
    // value.
    DWORD size = sizeof(buffer) - 1, type = 0;
    LONG rc = RegQueryValueExA(key.Get(), name, nullptr, &type, (BYTE*)buffer, &size);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    buffer[size] = '\0';
    *value = buffer;
    return true;
}

bool RegistrySandbox::KeyExists(HKEY root, const char* path)
{
    RegKey key;
    return RegOpenKeyExA(root, path, 0, KEY_READ, key.Out()) == ERROR_SUCCESS;
}

bool RegistrySandbox::DeleteValue(HKEY root, const char* path, const char* name)
{
    RegKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_SET_VALUE, key.Out()) != ERROR_SUCCESS)
        return true;
    const LONG deleted = RegDeleteValueA(key.Get(), name);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}
