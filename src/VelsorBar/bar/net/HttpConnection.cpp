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
const DWORD kRequestFlags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT;
const DWORD_PTR kRequestContext = 1;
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
    // Request first: a handle closes before the one it was opened on.
    m_hRequest.Reset();
    m_hConnection.Reset();
    m_hInternet.Reset();
}

int CHttpConnection::Open(const char* host, int port)
{
    m_ServerHost = host;
    m_nServerPort = port;
    if (TimeIsUp())
        return 0;
    m_hInternet.Attach(InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, NULL, NULL, 0));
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
                                          0, 0));
    if (!m_hConnection)
        return 0;
    ApplyWaitLimits(m_hConnection.Get());
    return 1;
}

int CHttpConnection::OpenRequest(const char* verb, const char* path)
{
    if (!m_hConnection || TimeIsUp())
        return 0;
    m_hRequest.Attach(
        HttpOpenRequestA(m_hConnection.Get(), verb, path, kHttpVersion, NULL, NULL, kRequestFlags, kRequestContext));
    return m_hRequest ? 1 : 0;
}

int CHttpConnection::Send()
{
    if (!HasRequest() || TimeIsUp())
        return 0;
    ApplyWaitLimits(m_hRequest.Get());
    return HttpSendRequestA(m_hRequest.Get(), NULL, 0, NULL, 0) ? 1 : 0;
}

int CHttpConnection::ReadReply(char** reply)
{
    if (!reply || !CanRead())
        return -1;
    *reply = NULL;
    char headers[kHeaderBufferSize];
    DWORD size = sizeof headers;
    if (HttpQueryInfoA(m_hRequest.Get(), HTTP_QUERY_RAW_HEADERS_CRLF, headers, &size, NULL)) {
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
    CString partPath;
    partPath.Format("%s.part", path);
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

void CHttpConnection::SetLimits(DWORD idleMs, const Deadline& deadline)
{
    m_idleMs = idleMs;
    m_deadline = deadline;
}

void CHttpConnection::ApplyWaitLimits(HINTERNET handle) const
{
    DWORD ms = m_deadline.Remaining();
    if (m_idleMs && m_idleMs < ms)
        ms = m_idleMs;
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

// A send that nothing could end (headers coming a byte at a time) may
// return long after the deadline: its answer is then too late to read.
bool CHttpConnection::CanRead() const
{
    return HasRequest() && !TimeIsUp();
}

bool CHttpConnection::QueryNumber(DWORD query, DWORD* value) const
{
    DWORD size = sizeof *value;
    return HttpQueryInfoA(m_hRequest.Get(), query | HTTP_QUERY_FLAG_NUMBER, value, &size, NULL) != FALSE;
}

bool CHttpConnection::ReadExactly(char* buffer, DWORD length) const
{
    // Each read asks only for what has arrived, so it returns as soon as
    // something came (or after the idle limit): a read of more would wait
    // for all of it, however slowly it trickles. Nothing available is the
    // end of the body, also when the server closed early.
    for (DWORD got = 0; got < length;) {
        DWORD available = 0;
        if (TimeIsUp())
            return false;
        ApplyWaitLimits(m_hRequest.Get());
        if (!InternetQueryDataAvailable(m_hRequest.Get(), &available, 0, 0) || available == 0)
            return false;
        const DWORD want = available < length - got ? available : length - got;
        DWORD read = 0;
        if (!InternetReadFile(m_hRequest.Get(), buffer + got, want, &read) || read == 0)
            return false;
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
