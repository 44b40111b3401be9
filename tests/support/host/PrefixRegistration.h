// The built VelsorBar.dll registered in the test prefix itself, with the
// platform's regsvr32, for the tests that need the real registry (COM
// finding the bar by its CLSID, the type library by its id). Only one such
// test runs at a time across all test processes of the prefix (a named
// mutex, taken on construction), and everything registration leaves behind
// is removed again when the object goes, so other tests never see it.
//
//     PrefixRegistration registration;              // the lock only
//     ASSERT_EQ(0, registration.Register());        // regsvr32 /s VelsorBar.dll
//     ... CoCreateInstance (bar CLSID) ...
#pragma once

#include <windows.h>

#include <string>

class PrefixRegistration {
public:
    PrefixRegistration();
    ~PrefixRegistration();
    PrefixRegistration(const PrefixRegistration&) = delete;
    PrefixRegistration& operator=(const PrefixRegistration&) = delete;

    bool Locked() const { return m_locked; }
    // regsvr32 /s (and /u for Unregister) of the module; its exit code, -1
    // when it could not be run or did not end within a minute.
    int Register() const;
    int Unregister() const;
    // The module the tests loaded, as GetModuleFileNameA reports it.
    static std::string ModulePath();
    // regsvr32 with the given arguments.
    static int RunRegsvr32(const std::string& arguments);
    // Removes every key registration writes, whatever unregistration left.
    static void RemoveAll();

private:
    HANDLE m_mutex = nullptr;
    bool m_locked = false;
};
