// CUpdateCheckThread: the version check, on a thread of its own. It asks the
// configured server and, when that one cannot be reached, the backup server;
// it keeps what the reply names (image server, redirect server, newest
// version and patch) for the view controller to read once the completion
// command (255 automatic, 277 manual) has arrived. The whole check has the
// check limit of RequestLimits.h, half of it for the configured server.
#pragma once

#include <windows.h>

#include "CString.h"
#include "net/ServerRequest.h"
#include "threads/WorkerJob.h"

class CUpdateCheckThread : public WorkerJob {
public:
    CUpdateCheckThread(HWND parent, const char* clientId, int checkCount, int commandId);
    ~CUpdateCheckThread() override;

    // The check status of CServerRequest: 1, 0 (refused) or -1 (no server).
    int Run() override;

    int HasImageServer() const;
    int HasRedirectServer() const;
    const char* GetImageURL() const;
    const char* GetRedirectURL() const;
    int HasLatestVersion() const;
    const char* GetLatestVersion() const;
    const char* GetLatestPatch() const;

private:
    void TakeReply(const char* reply);

    CString m_ClientId;
    CString m_ServerHost;
    int m_nServerPort;
    CString m_ImageURL;
    CString m_RedirectURL;
    int m_nImageFlag;  // -1 until the reply names an image server
    int m_nRedirectFlag;  // -1 until the reply names a redirect server
    int m_nCheckCount;
    CString m_LatestVersion;
    CString m_LatestPatch;
    int m_nVersionFlag;
    // Taken from the settings on the owner's thread, so that the job's
    // thread reads nothing of them.
    CString m_ProgramVersion;
    CString m_BackupServerHost;
    int m_nBackupServerPort;
    CServerRequest m_Request;
};
