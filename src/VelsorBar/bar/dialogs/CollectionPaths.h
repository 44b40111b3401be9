// Where the bar keeps its collection files, and the version they are
// written for, as the settings give them.
#pragma once

#include "CString.h"

// The settings' program version; "" without settings.
const char* ProgramVersion();
// The Visual Index folder, ending in a backslash; "" without settings.
const char* IndexFolder();

// "index.txt" of an index folder.
CString IndexFilePath(const char* folder);
// The file of a category: the folder, the name and ".vlx".
CString CategoryFilePath(const char* folder, const char* name);
