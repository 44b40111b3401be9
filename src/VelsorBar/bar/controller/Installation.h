// Folders and files of the installation as the settings name them. Whether
// the installation folder is known is decided here alone: without it every
// folder and file below is the empty text, which names no file, so that the
// bar never reads, writes or deletes a file of the browser's working folder
// that merely has the name of one of its own.
#pragma once

#include <windows.h>

#include "CString.h"

struct Installation {
    // True when the settings name an installation folder.
    static bool FolderKnown();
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
    // Without an installation folder, tells the user once per process that
    // the installation is incomplete (the settings' own report, when they
    // made one, counts as that once).
    static void ReportUnknownFolder();
};
