#include "controller/Installation.h"

#include "Settings.h"

const char* Installation::SysPath()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetSysPath() : "";
}

const char* Installation::IndexFolder()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetIndexFolder() : "";
}

const char* Installation::SaveFolder()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetSaveFolder() : "";
}

const char* Installation::ProgramVersion()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetProgramVersion() : "";
}

CString Installation::HomepageFile()
{
    CString path;
    path.Format("%sdb\\homepage.vlx", SysPath());
    return path;
}

CString Installation::File(const char* name)
{
    CString path;
    path.Format("%s%s", SysPath(), name);
    return path;
}

HMODULE Installation::LoadModule(const char* name)
{
    if (*SysPath() == '\0')
        return NULL;
    return LoadLibraryA(File(name).Text());
}
