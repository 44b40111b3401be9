// CServerRequest: the service's two requests. The check request "/srv/c"
// reports the client and answers with the image and redirect servers and the
// newest version and patch; the patch request "/srv/e" answers with the
// updater program, which is written to a file.
#pragma once

#include <windows.h>

#include "CString.h"
#include "net/RequestLimits.h"
#include "threads/Deadline.h"

class CServerRequest {
public:
    // Status numbers of the requests.
    enum { Ok = 1, Refused = 0, NoReply = -1, NotSent = -5 };

    // Takes what the requests report of the installation (first run,
    // program version, patch level) from the settings, and the limits of
    // its requests: a job makes its request on the user-interface thread,
    // so that its own thread reads no settings. The requests are made on
    // the caller's thread, and each ends within its limits.
    CServerRequest(const char* host, int port);
    virtual ~CServerRequest();
    CServerRequest(const CServerRequest&) = delete;
    CServerRequest& operator=(const CServerRequest&) = delete;

    // The deadline of every request made afterwards (a job's). Without
    // one, each request has its own, the limit of its kind from its start.
    void SetDeadline(const Deadline& deadline);

    // Sends the check request (without "v=" when version is NULL): Ok when
    // the service accepted the client, Refused when it answered otherwise,
    // NoReply when no reply could be read, also when the server already has
    // its share of the requests in flight. The reply stays in the object.
    int CheckClient(const char* clientId, const char* version, int counter);
    // The same against another server, which this object keeps.
    int CheckClientOn(const char* clientId, const char* version, int counter, const char* host, int port);
    // Sends the patch request and writes the body of its answer to the
    // file (through "<path>.part", see CHttpConnection::DownloadToFile): Ok,
    // NoReply, or NotSent when sending failed. Whatever fails, no
    // "<path>.part" stays.
    int DownloadPatch(const char* clientId, const char* path, HWND progress);

    // The last reply read, or NULL.
    const char* GetReply() const;

private:
    int Download(const char* clientId, const char* path, HWND progress);
    void ForgetReply();
    Deadline CallDeadline(DWORD limitMs) const;

    CString m_ServerHost;
    int m_nServerPort;
    char* m_pReply;
    int m_nFirstRun;
    CString m_ProgramVersion;
    CString m_PatchLevel;
    RequestLimits m_limits;
    Deadline m_deadline;
};
