/*
 * Installation paths read from the settings singleton. Each getter gives the empty text when there
 * are no settings, and the folder-based ones do so also when no installation folder is known, so a
 * missing folder never yields a usable path. LoadModule loads only a full path under that folder.
 * ReportUnknownFolder shows the incomplete-installation box at most once per process.
 */
#include "controller/Installation.h"

#include "Messages.h"
#include "Settings.h"

namespace {

enum { kMsgRegistrationIncorrect = 3, kMsgInstallationProblem = 4 };

// Set once the user was told that the installation folder is unknown.
LONG g_unknownFolderReported = 0;

const char* Known(const char* path)
{
    // Filters a folder from the settings: it gives the empty text whenever the installation folder
    // is unknown.
    return Installation::FolderKnown() ? path : "";
}

}  // namespace

bool Installation::FolderKnown()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL && *settings->GetSysPath() != '\0';
}

const char* Installation::SysPath()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetSysPath() : "";
}

const char* Installation::IndexFolder()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? Known(settings->GetIndexFolder()) : "";
}

const char* Installation::SaveFolder()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? Known(settings->GetSaveFolder()) : "";
}

const char* Installation::ProgramVersion()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetProgramVersion() : "";
}

CString Installation::HomepageFile()
{
    CString path;
    if (FolderKnown())
        path.Format("%sdb\\homepage.vlx", SysPath());
    return path;
}

CString Installation::File(const char* name)
{
    CString path;
    if (FolderKnown())
        path.Format("%s%s", SysPath(), name);
    return path;
}

HMODULE Installation::LoadModule(const char* name)
{
    if (!FolderKnown())
        return NULL;
    return LoadLibraryA(File(name).Text());
}

void Installation::ReportUnknownFolder()
{
    // The exchange returns the old flag, so only the first call, on any thread, goes on. The flag
    // stays set even when the settings' own report ends the call on the next line.
    if (FolderKnown() || InterlockedExchange(&g_unknownFolderReported, 1) != 0)
        return;
    CSettings* settings = CSettings::Instance();
    if (settings != NULL && settings->GetInstallProblem())
        return;
    CMessages* catalogue = CMessages::Instance(NULL);
    if (catalogue != NULL)
        catalogue->MsgBox(settings != NULL ? settings->GetBarWindow() : NULL, kMsgRegistrationIncorrect,
                          kMsgInstallationProblem, 0);
}
