// Folders and files of the installation as the settings name them; empty
// texts when there are no settings.
#pragma once

#include <windows.h>

#include "CString.h"

struct Installation {
    // The installation folder, ending in a backslash.
    static const char* SysPath();
    static const char* IndexFolder();
    static const char* SaveFolder();
    static const char* ProgramVersion();
    // "<SysPath>db\homepage.vlx".
    static CString HomepageFile();
    // "<SysPath><name>": a file beside the libraries.
    static CString File(const char* name);
    // Loads the library "<SysPath><name>"; NULL when it cannot be loaded or
    // the installation folder is unknown: the bare name would be looked for
    // along the loader's search path, the working folder included, and
    // whatever was found there would run in the browser.
    static HMODULE LoadModule(const char* name);
};
