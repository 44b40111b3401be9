/*
 * Paths are plain joins, so folder needs its trailing backslash: "idx\\" and "News" give
 * "idx\\News.vlx".
 */
#include "dialogs/IndexPaths.h"

CString IndexFilePath(const char* folder)
{
    CString path;
    path.Format("%sindex.txt", folder);
    return path;
}

CString CategoryFilePath(const char* folder, const char* name)
{
    CString path;
    path.Format("%s%s.vlx", folder, name);
    return path;
}
