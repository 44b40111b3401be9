#include "RegistrySandbox.h"

#include <shlwapi.h>
#include <cstdio>

namespace {

const char kSandboxRoot[] = "Software\\VelsorTests";

HKEY CreateKey(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

}  // namespace

RegistrySandbox::RegistrySandbox()
{
    static LONG counter;
    char name[64];
    snprintf(name, sizeof(name), "%lu-%lu-%ld", GetCurrentProcessId(), GetTickCount(),
             InterlockedIncrement(&counter));
    m_name = name;
    std::string base = std::string(kSandboxRoot) + "\\" + m_name;
    m_machine = CreateKey(HKEY_CURRENT_USER, base + "\\Machine");
    m_user = CreateKey(HKEY_CURRENT_USER, base + "\\User");
    if (!Ok())
        return;
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine);
    RegOverridePredefKey(HKEY_CURRENT_USER, m_user);
}

RegistrySandbox::~RegistrySandbox()
{
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (m_machine)
        RegCloseKey(m_machine);
    if (m_user)
        RegCloseKey(m_user);
    HKEY root = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSandboxRoot, 0, KEY_ALL_ACCESS, &root) != ERROR_SUCCESS)
        return;
    SHDeleteKeyA(root, m_name.c_str());
    RegCloseKey(root);
}

bool RegistrySandbox::SetString(HKEY root, const char* path, const char* name, const char* value)
{
    HKEY key = CreateKey(root, path);
    if (!key)
        return false;
    LONG rc = RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value, lstrlenA(value) + 1);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool RegistrySandbox::SetDword(HKEY root, const char* path, const char* name, DWORD value)
{
    HKEY key = CreateKey(root, path);
    if (!key)
        return false;
    LONG rc = RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool RegistrySandbox::GetString(HKEY root, const char* path, const char* name, std::string* value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[4096];
    DWORD size = sizeof(buffer) - 1, type = 0;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, (BYTE*)buffer, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    buffer[size] = '\0';
    *value = buffer;
    return true;
}

bool RegistrySandbox::KeyExists(HKEY root, const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
