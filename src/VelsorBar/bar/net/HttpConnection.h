// CHttpConnection: one HTTP request to the service over WinINet, from opening
// the session to reading the reply. Each request uses a connection of its
// own; the handles close with the object. WinINet runs in its asynchronous
// mode, and the caller's thread waits for each call within the request's
// limits: a request ends at its deadline whatever its server does, and what
// WinINet still does for it afterwards is bounded by RequestCompletion.h.
#pragma once

#include <windows.h>

#include "CString.h"
#include "kit/ComPtr.h"
#include "kit/InternetHandle.h"
#include "net/RequestCompletion.h"
#include "threads/Deadline.h"

class CHttpConnection {
public:
    // The longest check reply and the largest patch accepted: a length
    // announced above them is refused, never allocated or written.
    enum : DWORD { MaxReplyLength = 64 * 1024, MaxPatchLength = 8 * 1024 * 1024 };
    // A download reads in steps of this many bytes, one progress step each.
    enum : DWORD { DownloadStep = 5000 };

    CHttpConnection();
    virtual ~CHttpConnection();
    CHttpConnection(const CHttpConnection&) = delete;
    CHttpConnection& operator=(const CHttpConnection&) = delete;

    // Limits the request made afterwards: idleMs for connecting, sending and
    // each wait for more of the answer, and none of these waits longer than
    // what is left before the deadline; no step starts after it. A request
    // past its deadline fails like a broken one. Without a call, nothing is
    // limited.
    void SetLimits(DWORD idleMs, const Deadline& deadline);

    // Each returns 1 on success and 0 on failure. Open uses the system's
    // proxy settings; it fails at once when the server already has its
    // share of the requests in flight (RequestInFlight.h).
    int Open(const char* host, int port);
    int Connect();
    int OpenRequest(const char* verb, const char* path);
    int Send();

    // The reply text in a new buffer (delete[]): the response headers when
    // they carry "Velsor_id", else the body. 1, or -1 and NULL.
    int ReadReply(char** reply);
    // The whole body as a text in a new buffer (delete[]): 1, or -1 and NULL
    // when there is no length, the length is 0 or too large, or the body
    // ends before its announced length.
    int ReadBody(char** body);
    // Writes the body of a 200 answer to the file: 1, or -1. The bytes go to
    // "<path>.part" beside it, which replaces the file only when the whole
    // announced length arrived before the deadline, so a failed download
    // leaves neither a partial file nor the temporary one. The temporary
    // name is always the same: a download cut off by the end of its process
    // leaves one such file, which the next download to the path takes
    // over. With a progress window, its progress bar (control 1037) counts
    // the download's steps.
    int DownloadToFile(const char* path, HWND progress);

    // The partial file a download to path writes first.
    static CString PartPath(const char* path);

private:
    // The longest wait for one call: the idle limit, cut to what is left of
    // the deadline; INFINITE without either.
    DWORD WaitLimit() const;
    // The same as WinINet's own waits of the handle's next call, so that a
    // call left running when its request went ends by them too.
    void ApplyWaitLimits(HINTERNET handle) const;
    bool TimeIsUp() const;
    bool HasRequest() const;
    // A request whose answer may be read: sent, and its deadline not past.
    bool CanRead() const;
    // The response carries a header of that name.
    bool HasHeader(const char* name) const;
    // A numeric response header; false when it is absent or not a number.
    bool QueryNumber(DWORD query, DWORD* value) const;
    // What has arrived of the body and not been read; 0 at its end.
    bool QueryAvailable(DWORD* available) const;
    // Reads exactly length bytes: false on a failed read or an early end.
    bool ReadExactly(char* buffer, DWORD length) const;
    // The body of a 200 answer of an accepted length into the file.
    bool ReceiveToPart(const char* partPath, HWND progress) const;
    bool ReceiveToFile(FILE* file, DWORD length, HWND progress) const;

    // Made by Open; declared before the handles, so that it is let go after
    // they are closed.
    ComPtr<RequestCompletion> m_completion;
    InternetHandle m_hInternet;
    InternetHandle m_hConnection;
    InternetHandle m_hRequest;
    DWORD m_idleMs;
    Deadline m_deadline;
    int m_nServerPort;
    CString m_ServerHost;
};
