#include "net/HttpConnection.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include <new>

#include "CStr.h"
#include "kit/UniqueHandle.h"
#include "net/ReplyFields.h"
#include "res/PatchProgressIds.h"

namespace {

const char kUserAgent[] = "VelsorClient";
const char kHttpVersion[] = "HTTP/1.0";
// No reply goes to the browser's cache: nobody reads it from there, and its
// entry is written as the body ends, inside the read, at a cost that a
// reply of thousands of header lines makes last for many seconds.
const DWORD kRequestFlags =
    INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_CACHE_WRITE;
// Raw response headers longer than this are not looked at; the body is read.
const DWORD kHeaderBufferSize = 1024;
const DWORD kHttpOk = 200;

// The download may run on another thread than the progress window's, which
// must not wait for it: a notification reaches the window without blocking
// (on the window's own thread it is an ordinary call).
void SetProgress(HWND progress, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (progress)
        SendNotifyMessageA(GetDlgItem(progress, IDC_PATCH_PROGRESS), message, wParam, lParam);
}

}  // namespace

CHttpConnection::CHttpConnection() : m_idleMs(0), m_nServerPort(80)
{
}

CHttpConnection::~CHttpConnection()
{
    // Request first: a handle closes before the one it was opened on. A call
    // still running ends on its own, and its handle's closing is reported
    // to the completion, not to this object.
    m_hRequest.Reset();
    m_hConnection.Reset();
    if (m_hInternet)
        RequestCompletion::Forget(m_hInternet.Get());
    m_hInternet.Reset();
}

int CHttpConnection::Open(const char* host, int port)
{
    m_ServerHost = host;
    m_nServerPort = port;
    if (m_completion || TimeIsUp())
        return 0;
    m_completion.Attach(RequestCompletion::Start(m_ServerHost.Text(), port));
    if (!m_completion)
        return 0;
    m_hInternet.Attach(InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, NULL, NULL, INTERNET_FLAG_ASYNC));
    if (m_hInternet && !m_completion->Reports(m_hInternet.Get()))
        m_hInternet.Reset();
    if (!m_hInternet)
        return 0;
    ApplyWaitLimits(m_hInternet.Get());
    return 1;
}

int CHttpConnection::Connect()
{
    if (!m_hInternet || TimeIsUp())
        return 0;
    m_hConnection.Attach(InternetConnectA(m_hInternet.Get(), m_ServerHost.Text(),
                                          static_cast<INTERNET_PORT>(m_nServerPort), NULL, NULL, INTERNET_SERVICE_HTTP,
                                          0, m_completion->Context()));
    if (!m_hConnection)
        return 0;
    m_completion->Watch();
    ApplyWaitLimits(m_hConnection.Get());
    return 1;
}

int CHttpConnection::OpenRequest(const char* verb, const char* path)
{
    if (!m_hConnection || TimeIsUp())
        return 0;
    m_hRequest.Attach(HttpOpenRequestA(m_hConnection.Get(), verb, path, kHttpVersion, NULL, NULL, kRequestFlags,
                                       m_completion->Context()));
    if (!m_hRequest)
        return 0;
    m_completion->Watch();
    return 1;
}

int CHttpConnection::Send()
{
    if (!HasRequest() || TimeIsUp())
        return 0;
    ApplyWaitLimits(m_hRequest.Get());
    const DWORD ms = WaitLimit();
    m_completion->Arm();
    return m_completion->Completed(HttpSendRequestA(m_hRequest.Get(), NULL, 0, NULL, 0), ms) ? 1 : 0;
}

int CHttpConnection::ReadReply(char** reply)
{
    if (!reply || !CanRead())
        return -1;
    *reply = NULL;
    char headers[kHeaderBufferSize];
    DWORD size = sizeof headers;
    if (HasHeader("Velsor_id") && HttpQueryInfoA(m_hRequest.Get(), HTTP_QUERY_RAW_HEADERS_CRLF, headers, &size, NULL)) {
        char* id = FindReplyField(headers, "Velsor_id");
        if (id) {
            delete[] id;
            *reply = CStr::StrDup(headers);
            return *reply ? 1 : -1;
        }
    }
    return ReadBody(reply);
}

int CHttpConnection::ReadBody(char** body)
{
    if (!body || !CanRead())
        return -1;
    *body = NULL;
    DWORD length = 0;
    if (!QueryNumber(HTTP_QUERY_CONTENT_LENGTH, &length) || length == 0 || length > MaxReplyLength)
        return -1;
    char* text = new (std::nothrow) char[length + 1];
    if (!text)
        return -1;
    if (!ReadExactly(text, length)) {
        delete[] text;
        return -1;
    }
    text[length] = '\0';
    *body = text;
    return 1;
}

int CHttpConnection::DownloadToFile(const char* path, HWND progress)
{
    if (!path || !CanRead())
        return -1;
    const CString partPath = PartPath(path);
    if (!ReceiveToPart(partPath.Text(), progress) || TimeIsUp() ||
        !MoveFileExA(partPath.Text(), path, MOVEFILE_REPLACE_EXISTING)) {
        // Also what a download cut off before left under this name.
        DeleteFileA(partPath.Text());
        return -1;
    }
    return 1;
}

bool CHttpConnection::ReceiveToPart(const char* partPath, HWND progress) const
{
    DWORD status = 0;
    DWORD length = 0;
    if (!QueryNumber(HTTP_QUERY_STATUS_CODE, &status) || status != kHttpOk)
        return false;
    if (!QueryNumber(HTTP_QUERY_CONTENT_LENGTH, &length) || length == 0 || length > MaxPatchLength)
        return false;
    StdFile part(fopen(partPath, "wb"));
    if (!part)
        return false;
    const bool received = ReceiveToFile(part.Get(), length, progress);
    return fclose(part.Detach()) == 0 && received;
}

CString CHttpConnection::PartPath(const char* path)
{
    CString partPath;
    partPath.Format("%s.part", path);
    return partPath;
}

void CHttpConnection::SetLimits(DWORD idleMs, const Deadline& deadline)
{
    m_idleMs = idleMs;
    m_deadline = deadline;
}

DWORD CHttpConnection::WaitLimit() const
{
    DWORD ms = m_deadline.Remaining();
    if (m_idleMs && m_idleMs < ms)
        ms = m_idleMs;
    return ms;
}

void CHttpConnection::ApplyWaitLimits(HINTERNET handle) const
{
    DWORD ms = WaitLimit();
    if (ms == INFINITE)
        return;
    // 0 would mean no limit at all.
    if (ms == 0)
        ms = 1;
    static const DWORD kOptions[] = { INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                                      INTERNET_OPTION_RECEIVE_TIMEOUT };
    for (DWORD option : kOptions)
        InternetSetOptionA(handle, option, &ms, sizeof ms);
}

bool CHttpConnection::TimeIsUp() const
{
    return m_deadline.Passed();
}

bool CHttpConnection::HasRequest() const
{
    return m_hConnection && m_hRequest;
}

bool CHttpConnection::CanRead() const
{
    return HasRequest() && !TimeIsUp();
}

// Asked by its name, a header is found at little cost; the raw headers are
// built anew at each query, which a server sending thousands of header
// lines makes last for many seconds, in a call nothing ends.
bool CHttpConnection::HasHeader(const char* name) const
{
    char value[kHeaderBufferSize];
    lstrcpynA(value, name, sizeof value);
    DWORD size = sizeof value;
    return HttpQueryInfoA(m_hRequest.Get(), HTTP_QUERY_CUSTOM, value, &size, NULL) ||
           GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

bool CHttpConnection::QueryNumber(DWORD query, DWORD* value) const
{
    DWORD size = sizeof *value;
    return HttpQueryInfoA(m_hRequest.Get(), query | HTTP_QUERY_FLAG_NUMBER, value, &size, NULL) != FALSE;
}

bool CHttpConnection::QueryAvailable(DWORD* available) const
{
    // A query that has to wait is asked again once its completion came,
    // which tells only that something arrived (or the end).
    for (;;) {
        if (TimeIsUp())
            return false;
        ApplyWaitLimits(m_hRequest.Get());
        const DWORD ms = WaitLimit();
        m_completion->Arm();
        if (InternetQueryDataAvailable(m_hRequest.Get(), m_completion->Available(), 0, 0)) {
            *available = *m_completion->Available();
            return true;
        }
        if (!m_completion->Completed(FALSE, ms))
            return false;
    }
}

bool CHttpConnection::ReadExactly(char* buffer, DWORD length) const
{
    // Each read asks only for what has arrived, so it returns as soon as
    // something came (or after the idle limit): a read of more would wait
    // for all of it, however slowly it trickles. Nothing available is the
    // end of the body, also when the server closed early. The bytes come
    // through the completion's buffer, which outlives a read left running.
    for (DWORD got = 0; got < length;) {
        DWORD available = 0;
        if (!QueryAvailable(&available) || available == 0)
            return false;
        DWORD want = available < length - got ? available : length - got;
        if (want > RequestCompletion::ReadSize)
            want = RequestCompletion::ReadSize;
        const DWORD ms = WaitLimit();
        *m_completion->Read() = 0;
        m_completion->Arm();
        if (!m_completion->Completed(
                InternetReadFile(m_hRequest.Get(), m_completion->Buffer(), want, m_completion->Read()), ms))
            return false;
        const DWORD read = *m_completion->Read();
        if (read == 0 || read > want)
            return false;
        memcpy(buffer + got, m_completion->Buffer(), read);
        got += read;
    }
    return true;
}

bool CHttpConnection::ReceiveToFile(FILE* file, DWORD length, HWND progress) const
{
    const DWORD steps = length / DownloadStep + 1;
    SetProgress(progress, PBM_SETRANGE, 0, MAKELPARAM(0, steps));
    SetProgress(progress, PBM_SETPOS, 0, 0);
    char buffer[DownloadStep];
    DWORD got = 0;
    for (DWORD step = 0; step < steps; ++step) {
        const DWORD want = length - got < DownloadStep ? length - got : DownloadStep;
        if (!ReadExactly(buffer, want) || fwrite(buffer, 1, want, file) != want)
            return false;
        got += want;
        SetProgress(progress, PBM_SETPOS, step, 0);
    }
    return true;
}
