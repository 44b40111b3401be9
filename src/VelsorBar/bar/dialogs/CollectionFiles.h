// Where collection files lie: the Visual Index folder with "index.txt"
// listing the categories and one file per category, and the folders of
// saved searches and stock categories, whose files are listed by name.
// An empty folder (the installation folder is unknown) names no file and
// lists none: a bare name would be a file of the working folder.
#pragma once

#include "CString.h"
#include "StringArray.h"

// "index.txt" of an index folder (ending in a backslash).
CString IndexFilePath(const char* folder);
// The collection file of a name (a category, a saved search): the folder,
// the name and ".vlx".
CString CollectionFilePath(const char* folder, const char* name);
// Whether two paths name the same file: file names are compared as the
// system does, without regard to case.
bool SameFile(const char* path, const char* other);

// The ten characters no category or saved-search name may hold: those a
// file name cannot, and the apostrophe.
extern const char kForbiddenNameCharacters[];
// True for an empty name and for one of blanks only.
bool IsBlankName(const char* name);
// True for the name of a device ("con", "prn", "aux", "nul", "com1" to
// "com9", "lpt1" to "lpt9") in any case, also with blanks after it or with
// an extension: such a name opens the device, never a file.
bool IsDeviceName(const char* name);

// Appends the name of every ".vlx" file of the folder (ending in a
// backslash), each cut at its first ".vlx", in the order found; false when
// there is none.
bool ListCollectionNames(const char* folder, CStringArray& names);
