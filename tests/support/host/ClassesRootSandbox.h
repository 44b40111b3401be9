// Gives the test's process a HKEY_CLASSES_ROOT of its own for the sandbox's
// lifetime (RegistrySandbox does the same for HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER): type-library registration (RegisterTypeLib,
// LoadRegTypeLib) and anything else written there through the registry
// functions stays with the test. COM's own class lookup is not redirected:
// CoCreateInstance still finds the prefix's classes and the class objects
// registered with CoRegisterClassObject.
#pragma once

#include <windows.h>

#include <string>

class ClassesRootSandbox {
public:
    ClassesRootSandbox();
    ~ClassesRootSandbox();
    ClassesRootSandbox(const ClassesRootSandbox&) = delete;
    ClassesRootSandbox& operator=(const ClassesRootSandbox&) = delete;

    bool Ok() const { return m_classes != nullptr; }

private:
    std::string m_name;
    HKEY m_classes = nullptr;
};
