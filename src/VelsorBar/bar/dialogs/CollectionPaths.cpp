/*
 * Reads the version and Index folder from the settings singleton, with "" when there is none; the
 * path makers join folder and name as given, so an empty folder yields a bare file name.
 */
#include "dialogs/CollectionPaths.h"

#include "Settings.h"

const char* ProgramVersion()
{
    CSettings* settings = CSettings::Instance();
    return settings ? settings->GetProgramVersion() : "";
}

const char* IndexFolder()
{
    CSettings* settings = CSettings::Instance();
    return settings ? settings->GetIndexFolder() : "";
}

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
