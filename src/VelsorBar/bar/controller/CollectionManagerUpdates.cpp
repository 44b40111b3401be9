// The view controller's side of the update checks and of patch
// installation: starting the jobs, weighing their answers against what the
// product key remembers, and running the downloaded updater.
#include "controller/CollectionManager.h"

#include <stdlib.h>
#include <string.h>

#include <memory>

#include "Settings.h"
#include "controller/Installation.h"
#include "dialogs/EnginesUpdateDialog.h"
#include "dialogs/Prompts.h"
#include "kit/UniqueHandle.h"
#include "net/PatchDownloadThread.h"
#include "net/ProgramImage.h"
#include "net/UpdateCheckThread.h"

namespace {

enum { kAutomaticCheckDone = 255, kManualCheckDone = 277 };
enum { kCannotLogin = 81, kLatestInUse = 105, kAlreadyUpdating = 106 };

// A version counts as newer only by more than this.
const double kVersionStep = 0.0001;

// A value of the product key; "" when it is missing or cannot be read.
CString ReadValue(CSettings& settings, const char* name)
{
    char text[CSettings::SettingSize] = "";
    settings.ReadSetting(name, text);
    return CString(text);
}

// "Patch" (which 1) or "LastPatch" (which 0); "" when missing.
CString ReadPatch(CSettings& settings, int which)
{
    CString patch;
    settings.ReadPatchSetting(patch, which);
    return patch;
}

void TakeServers(CSettings& settings, const CUpdateCheckThread& job)
{
    if (job.HasImageServer())
        settings.SetImageURL(job.GetImageURL());
    if (job.HasRedirectServer())
        settings.SetRedirectURL(job.GetRedirectURL());
}

// Runs the updater from the installation folder as "<path>" /auto . and
// waits for its end: true once it has ended, false when it could not be
// started. Its exit code is no part of its contract.
bool RunUpdater(const char* path, const char* folder)
{
    CString command;
    command.Format("\"%s\" /auto .", path);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(path, command.GetBuffer(0), NULL, NULL, FALSE, 0, NULL, folder, &startup, &started))
        return false;
    KernelHandle thread(started.hThread);
    KernelHandle process(started.hProcess);
    return WaitForSingleObject(process.Get(), INFINITE) == WAIT_OBJECT_0;
}

}  // namespace

int CCollectionManager::StartUpdateCheck(int automatic)
{
    CSettings* settings = CSettings::Instance();
    if (!settings)
        return 0;
    if (m_worker) {
        // The user asked: answered once the job in flight has ended.
        if (!automatic)
            m_manualCheckAsked = true;
        return 0;
    }
    if (automatic && !settings->IntervalElapsed(settings->GetCheckInterval()))
        return 0;
    return CreateCheckThread(settings->GetClientId(), automatic ? kAutomaticCheckDone : kManualCheckDone);
}

int CCollectionManager::StartUpdateCheckNow(const char* clientId)
{
    if (m_worker)
        return 0;
    return CreateCheckThread(clientId, kAutomaticCheckDone);
}

int CCollectionManager::CreateCheckThread(const char* clientId, int commandId)
{
    CUpdateCheckThread* job = new CUpdateCheckThread(m_owner, clientId, GetCheckCount(), commandId);
    SetWorker(job);
    if (job->Create())
        return 1;
    // No thread, so no completion will ever come: held, the job would
    // block every later check and patch.
    SetWorker(NULL);
    return 0;
}

int CCollectionManager::GetCheckCount() const
{
    return m_checkCount;
}

void CCollectionManager::IncrementCheckCount()
{
    ++m_checkCount;
}

int CCollectionManager::OnUpdateCheckDone(int status)
{
    CUpdateCheckThread* job = dynamic_cast<CUpdateCheckThread*>(m_worker);
    CSettings* settings = CSettings::Instance();
    if (!job || !settings)
        return 0;
    if (status < 0)
        ShowNotice(m_owner, kCannotLogin);
    IncrementCheckCount();
    settings->RecordStartTime();
    // Nothing of an overdue job is read: its thread may still be writing
    // what it learns.
    const bool answered = !job->IsOverdue();
    if (answered)
        TakeServers(*settings, *job);
    if (!answered || !job->HasLatestVersion()) {
        EndJob();
        settings->WriteUpdateTime();
        return 0;
    }
    const CString latestVersion = job->GetLatestVersion();
    const CString serverPatch = job->GetLatestPatch();
    EndJob();

    bool newer = false;
    const CString announced = ReadValue(*settings, "LastVersion");
    if (announced.GetLength() > 2 &&
        atof(latestVersion.Text()) - atof(ReadValue(*settings, "Version").Text()) > kVersionStep) {
        if (strcmp(announced.Text(), latestVersion.Text()) != 0) {
            settings->WriteSetting("LastVersion", latestVersion.Text());
            settings->WriteUpdateTime();
            return 1;
        }
        if (settings->DaysSinceUpdate(settings->GetVersionAskDays())) {
            settings->WriteUpdateTime();
            return 1;
        }
        newer = true;
    }

    const CString installedPatch = ReadPatch(*settings, 1);
    m_lastPatch = ReadPatch(*settings, 0);
    const int server = atoi(serverPatch.Text());
    if (server <= atoi(installedPatch.Text()) || server < atoi(m_lastPatch.Text()) || m_lastPatch.IsEmpty() ||
        serverPatch.IsEmpty()) {
        // While a newer version waits to be announced again, the clock of
        // its announcement is left as it is.
        if (!newer)
            settings->WriteUpdateTime();
        return 0;
    }
    if (strcmp(m_lastPatch.Text(), serverPatch.Text()) != 0 || settings->DaysSinceUpdate(settings->GetPatchAskDays())) {
        m_lastPatch = serverPatch;
        return 2;
    }
    return 0;
}

int CCollectionManager::OnManualCheckDone(int status)
{
    CUpdateCheckThread* job = dynamic_cast<CUpdateCheckThread*>(m_worker);
    CSettings* settings = CSettings::Instance();
    if (!job || !settings)
        return 0;
    // This answers a manual check asked while it ran as well.
    m_manualCheckAsked = false;
    if (status <= 0) {
        if (status < 0)
            ShowNotice(m_owner, kCannotLogin);
        SetWorker(NULL);
        return 0;
    }
    IncrementCheckCount();
    TakeServers(*settings, *job);

    int mark = 0;
    if (job->HasLatestVersion()) {
        const CString installed = ReadValue(*settings, "Version");
        // Any other version is announced, an older one too.
        if (installed.GetLength() > 2 && strcmp(installed.Text(), job->GetLatestVersion()) != 0) {
            settings->WriteSetting("LastVersion", job->GetLatestVersion());
            mark = 1;
        } else {
            // Asked for, a patch above the installed level is offered even
            // when it was refused before ("LastPatch" does not count). The
            // patch an automatic check left pending stays as it is.
            const CString installedPatch = ReadPatch(*settings, 1);
            const int server = atoi(job->GetLatestPatch());
            if (server > atoi(installedPatch.Text()) && !installedPatch.IsEmpty() && job->GetLatestPatch()[0] != '\0') {
                m_lastPatch = job->GetLatestPatch();
                mark = 2;
            }
        }
    }
    SetWorker(NULL);

    if (mark == 2) {
        StartPatchDownload(1);
        return 0;
    }
    settings->WriteUpdateTime();
    if (mark == 1)
        return -1;
    ShowMessage(m_owner, kLatestInUse, kNoticeCaption, MB_OK);
    return 1;
}

int CCollectionManager::StartPatchDownload(int manual)
{
    CSettings* settings = CSettings::Instance();
    if (m_worker || !settings)
        return 0;
    std::unique_ptr<CPatchDownloadThread> job(new CPatchDownloadThread(
        m_owner, settings->GetClientId(), settings->m_ServerHost.Text(), settings->m_nServerPort));
    if (!job->IsFirstUpdater()) {
        if (manual)
            ShowMessage(m_owner, kAlreadyUpdating, kNoticeCaption, MB_OK);
        return 1;
    }
    settings->WriteUpdateTime();
    // Held from here on: the prompt is modal, and while it is up the browser
    // goes on; a check started meanwhile would later be let go or be taken
    // for this job.
    CPatchDownloadThread* patch = job.release();
    SetWorker(patch);
    if ((!settings->GetAutoUpdate() || manual) && !CEnginesUpdateDialog(m_owner).DoModal()) {
        // The refused patch is offered again only after the re-ask days.
        settings->WriteSetting("LastPatch", m_lastPatch.Text());
        EndJob();
        return 1;
    }
    // The download runs on its own thread, so the browser goes on meanwhile
    // and the progress dialog stays live; its completion (266) comes back
    // to this thread.
    m_progress.Show(m_owner);
    patch->SetProgressWindow(m_progress.Window());
    if (!patch->Create()) {
        // As a failed download: no completion will come.
        settings->WriteSetting("LastPatch", m_lastPatch.Text());
        EndJob();
    }
    return 1;
}

int CCollectionManager::OnPatchDownloaded(int, HANDLE barMutex)
{
    CPatchDownloadThread* job = dynamic_cast<CPatchDownloadThread*>(m_worker);
    CSettings* settings = CSettings::Instance();
    if (!job || !settings)
        return 0;
    if (barMutex)
        WaitForSingleObject(barMutex, INFINITE);
    // Only the file this job downloaded whole in time is run; anything else
    // at the updater path (a failed download, a file of another run) is
    // removed. A download that is not a whole Windows program counts as
    // failed: some hosts would hand a script to a shell.
    const char* updater = settings->GetUpdaterPath();
    if (!job->IsOverdue() && job->HasDownloaded() && IsWindowsProgram(updater) &&
        RunUpdater(updater, settings->GetSysPath()))
        settings->WriteSetting("Patch", m_lastPatch.Text());
    DeleteFileA(updater);
    settings->WriteSetting("LastPatch", m_lastPatch.Text());
    if (barMutex)
        ReleaseMutex(barMutex);
    EndJob();
    return 1;
}

void CCollectionManager::EndJob()
{
    SetWorker(NULL);
    m_progress.Close();
    if (!m_manualCheckAsked)
        return;
    m_manualCheckAsked = false;
    StartUpdateCheck(0);
}

void CCollectionManager::ReloadEnginesAfterPatch()
{
    CSettings* settings = CSettings::Instance();
    if (!settings || !settings->PatchChanged())
        return;
    m_engines.LoadUntold(Installation::File("engines.cfg").Text());
}
