// Gives a test its own HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER: both
// predefined keys are redirected to fresh keys for the sandbox's lifetime,
// and everything written there is deleted afterwards.
#pragma once

#include <windows.h>
#include <string>

#include "kit/UniqueHandle.h"

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    bool Ok() const { return m_machine && m_user; }

    // Small helpers for arranging and checking values (under the redirected keys).
    static bool SetString(HKEY root, const char* path, const char* name, const char* value);
    static bool SetDword(HKEY root, const char* path, const char* name, DWORD value);
    // False when the value is missing or not a text.
    static bool GetString(HKEY root, const char* path, const char* name, std::string* value);
    static bool KeyExists(HKEY root, const char* path);
    // True when the value is gone afterwards (also when it was missing).
    static bool DeleteValue(HKEY root, const char* path, const char* name);

private:
    std::string m_name;
    RegKey m_machine;
    RegKey m_user;
};
