#include "net/ServerRequest.h"

#include <memory>
#include <new>

#include "Settings.h"
#include "net/DetachedRequest.h"
#include "net/HttpConnection.h"
#include "net/ReplyFields.h"

namespace {

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

// What a request takes from its CServerRequest: a request left to its
// thread outlives the object that made it.
class ServiceCall : public DetachedRequest {
protected:
    ServiceCall(const CString& host, int port, const CString& query, DWORD idleMs, DWORD totalMs)
        : m_host(host), m_port(port), m_query(query)
    {
        m_connection.SetLimits(idleMs, totalMs);
    }

    // Open, connect and open the GET request: false on a failure.
    bool OpenGet()
    {
        return m_connection.Open(m_host.Text(), m_port) && m_connection.Connect() &&
               m_connection.OpenRequest("GET", m_query.Text());
    }

    CHttpConnection m_connection;

private:
    CString m_host;
    int m_port;
    CString m_query;
};

class CheckExchange : public ServiceCall {
public:
    CheckExchange(const CString& host, int port, const CString& query, const RequestLimits& limits)
        : ServiceCall(host, port, query, limits.checkIdleMs, limits.checkMs), m_reply(NULL)
    {
    }
    ~CheckExchange() override { delete[] m_reply; }

    // The reply read (delete[]), or NULL.
    char* TakeReply()
    {
        char* reply = m_reply;
        m_reply = NULL;
        return reply;
    }

private:
    void Exchange() override
    {
        // Whatever the HTTP status, a reply that can be read counts: the
        // service may answer its fields with any status.
        if (OpenGet() && m_connection.Send())
            m_connection.ReadReply(&m_reply);
    }

    char* m_reply;
};

// Downloads into a file of its own beside the target, so that a download
// left to its thread never writes the target; the one that finished in time
// is moved there.
class DownloadExchange : public ServiceCall {
public:
    DownloadExchange(const CString& host, int port, const CString& query, const RequestLimits& limits, const char* path,
                     HWND progress)
        : ServiceCall(host, port, query, limits.downloadIdleMs, limits.downloadMs), m_path(path), m_progress(progress),
          m_status(CServerRequest::NoReply)
    {
    }
    // A file of a download that failed, or that nobody waited for, goes.
    ~DownloadExchange() override
    {
        if (!m_ownFile.IsEmpty())
            DeleteFileA(m_ownFile.Text());
    }

    // The status; Ok only once the file is at the target path.
    int Finish()
    {
        if (m_status != CServerRequest::Ok)
            return m_status;
        return MoveFileExA(m_ownFile.Text(), m_path.Text(), MOVEFILE_REPLACE_EXISTING) ? CServerRequest::Ok
                                                                                       : CServerRequest::NoReply;
    }

private:
    void Exchange() override
    {
        if (!OpenGet())
            return;
        if (!m_connection.Send()) {
            m_status = CServerRequest::NotSent;
            return;
        }
        // Named after this thread: no other running download has its name.
        m_ownFile.Format("%s.%lu", m_path.Text(), static_cast<unsigned long>(GetCurrentThreadId()));
        if (m_connection.DownloadToFile(m_ownFile.Text(), m_progress) == 1)
            m_status = CServerRequest::Ok;
    }

    CString m_path;
    HWND m_progress;
    int m_status;
    CString m_ownFile;
};

}  // namespace

CServerRequest::CServerRequest(const char* host, int port)
    : m_ServerHost(host), m_nServerPort(port), m_pReply(NULL), m_nFirstRun(0), m_limits(CurrentRequestLimits())
{
    const CSettings* settings = CSettings::Instance();
    if (!settings)
        return;
    m_nFirstRun = settings->m_nFirstRun;
    m_ProgramVersion = settings->m_ProgramVersion;
    m_PatchLevel = settings->m_PatchLevel;
}

CServerRequest::~CServerRequest()
{
    ForgetReply();
}

int CServerRequest::CheckClient(const char* clientId, const char* version, int counter)
{
    ForgetReply();
    CString query;
    if (version)
        query.Format("/srv/c?i=%s&t=%d&v=%s&s=%d", OrEmpty(clientId), counter, version, m_nFirstRun);
    else
        query.Format("/srv/c?i=%s&t=%d&s=%d", OrEmpty(clientId), counter, m_nFirstRun);
    CheckExchange* exchange = new (std::nothrow) CheckExchange(m_ServerHost, m_nServerPort, query, m_limits);
    if (!exchange || !DetachedRequest::RunWithin(exchange, m_limits.checkMs))
        return NoReply;
    std::unique_ptr<CheckExchange> done(exchange);
    m_pReply = done->TakeReply();
    if (!m_pReply)
        return NoReply;
    return IsReplyOk(m_pReply) ? Ok : Refused;
}

int CServerRequest::CheckClientOn(const char* clientId, const char* version, int counter, const char* host, int port)
{
    m_ServerHost = host;
    m_nServerPort = port;
    return CheckClient(clientId, version, counter);
}

int CServerRequest::DownloadPatch(const char* clientId, const char* path, HWND progress)
{
    if (!path)
        return NoReply;
    CString query;
    query.Format("/srv/e?i=%s&v=%s&l=%s", OrEmpty(clientId), m_ProgramVersion.Text(), m_PatchLevel.Text());
    DownloadExchange* exchange =
        new (std::nothrow) DownloadExchange(m_ServerHost, m_nServerPort, query, m_limits, path, progress);
    if (!exchange || !DetachedRequest::RunWithin(exchange, m_limits.downloadMs))
        return NoReply;
    std::unique_ptr<DownloadExchange> done(exchange);
    return done->Finish();
}

const char* CServerRequest::GetReply() const
{
    return m_pReply;
}

void CServerRequest::ForgetReply()
{
    delete[] m_pReply;
    m_pReply = NULL;
}
