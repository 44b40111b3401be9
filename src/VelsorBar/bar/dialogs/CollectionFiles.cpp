/*
 * Builds the paths of Index and collection files from a folder that ends in a backslash, tests
 * names against the rules for categories and saved searches, and lists the collection files of a
 * folder by name. Each path maker returns an empty string for an empty folder.
 */
#include "dialogs/CollectionFiles.h"

#include <string.h>
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "kit/UniqueHandle.h"

namespace {

const char kExtension[] = ".vlx";

}  // namespace

const char kForbiddenNameCharacters[] = "\\*:/?'<>|\"";

bool IsBlankName(const char* name)
{
    return name[strspn(name, " ")] == '\0';
}

bool IsDeviceName(const char* name)
{
    // Only the part before the first dot counts, without trailing blanks: "Con .txt" gives 4
    // characters, then 3, and matches "con".
    size_t length = strcspn(name, ".");
    while (length > 0 && name[length - 1] == ' ')
        --length;
    if (length == 3) {
        for (const char* device : { "con", "prn", "aux", "nul" }) {
            if (_strnicmp(name, device, 3) == 0)
                return true;
        }
        return false;
    }
    return length == 4 && (_strnicmp(name, "com", 3) == 0 || _strnicmp(name, "lpt", 3) == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

CString IndexFilePath(const char* folder)
{
    CString path;
    if (*folder == '\0')
        return path;
    path.Format("%sindex.txt", folder);
    return path;
}

CString CollectionFilePath(const char* folder, const char* name)
{
    CString path;
    if (*folder == '\0')
        return path;
    path.Format("%s%s%s", folder, name, kExtension);
    return path;
}

bool SameFile(const char* path, const char* other)
{
    return lstrcmpiA(path, other) == 0;
}

bool ListCollectionNames(const char* folder, CStringArray& names)
{
    if (*folder == '\0')
        return false;
    CString pattern;
    pattern.Format("%s*%s", folder, kExtension);
    WIN32_FIND_DATAA found;
    FindHandle search(FindFirstFileA(pattern.Text(), &found));
    if (!search)
        return false;
    do {
        std::string name = found.cFileName;
        // find gives npos when the exact ".vlx" is absent, and std::min then keeps the whole name;
        // "a.vlx.vlx" becomes "a".
        name.resize(std::min(name.size(), name.find(kExtension)));
        names.Add(name.c_str());
    } while (FindNextFileA(search.Get(), &found));
    return true;
}
