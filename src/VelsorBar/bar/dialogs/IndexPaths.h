// Where the Visual Index keeps its files: "index.txt" listing the
// categories and one collection file per category.
#pragma once

#include "CString.h"

// "index.txt" of an index folder (ending in a backslash).
CString IndexFilePath(const char* folder);
// The file of a category: the folder, the name and ".vlx".
CString CategoryFilePath(const char* folder, const char* name);
