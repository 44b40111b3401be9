/*
 * Builds the service's check and patch queries and opens each through CHttpConnection with the
 * idle limit of its kind and a deadline. It then turns the connection's results into the class's
 * status numbers. The installation's values are copied from the settings once, in the constructor.
 * The reply a check reads stays owned by the object until the next check or destruction.
 */
#include "net/ServerRequest.h"

#include "Settings.h"
#include "net/HttpConnection.h"
#include "net/ReplyFields.h"

namespace {

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

// Opens the GET request of the query with the limits of its kind: false on
// a failure.
bool OpenGet(CHttpConnection& connection, const char* host, int port, const CString& query, DWORD idleMs,
             const Deadline& deadline)
{
    connection.SetLimits(idleMs, deadline);
    // The connection is opened, then connected, then the request is opened; the first step that
    // fails ends it and returns false.
    return connection.Open(host, port) && connection.Connect() && connection.OpenRequest("GET", query.Text());
}

}  // namespace

CServerRequest::CServerRequest(const char* host, int port)
    : m_ServerHost(host), m_nServerPort(port), m_pReply(NULL), m_nFirstRun(0), m_limits(CurrentRequestLimits())
{
    const CSettings* settings = CSettings::Instance();
    // Without settings, the first-run value stays 0, and the version and patch level stay as
    // constructed.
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
    // Frees the previous reply first, so a failed check leaves GetReply NULL rather than an older
    // answer.
    ForgetReply();
    CString query;
    if (version)
        query.Format("/srv/c?i=%s&t=%d&v=%s&s=%d", OrEmpty(clientId), counter, version, m_nFirstRun);
    else
        query.Format("/srv/c?i=%s&t=%d&s=%d", OrEmpty(clientId), counter, m_nFirstRun);
    CHttpConnection connection;
    if (!OpenGet(connection, m_ServerHost.Text(), m_nServerPort, query, m_limits.checkIdleMs,
                 CallDeadline(m_limits.checkMs)) ||
        !connection.Send())
        return NoReply;
    // Whatever the HTTP status, a reply that can be read counts: the
    // service may answer its fields with any status.
    if (connection.ReadReply(&m_pReply) != 1)
        return NoReply;
    return IsReplyOk(m_pReply) ? Ok : Refused;
}

int CServerRequest::CheckClientOn(const char* clientId, const char* version, int counter, const char* host, int port)
{
    m_ServerHost = host;
    m_nServerPort = port;
    // The new host and port stay for every later request of this object, DownloadPatch included.
    return CheckClient(clientId, version, counter);
}

int CServerRequest::DownloadPatch(const char* clientId, const char* path, HWND progress)
{
    if (!path)
        return NoReply;
    const int result = Download(clientId, path, progress);
    // Also what a download cut off before left, however this one failed.
    if (result != Ok)
        DeleteFileA(CHttpConnection::PartPath(path).Text());
    return result;
}

int CServerRequest::Download(const char* clientId, const char* path, HWND progress)
{
    CString query;
    query.Format("/srv/e?i=%s&v=%s&l=%s", OrEmpty(clientId), m_ProgramVersion.Text(), m_PatchLevel.Text());
    CHttpConnection connection;
    if (!OpenGet(connection, m_ServerHost.Text(), m_nServerPort, query, m_limits.downloadIdleMs,
                 CallDeadline(m_limits.downloadMs)))
        return NoReply;
    // Unlike a check, a patch request that fails to send is told apart from one that could not be
    // opened.
    if (!connection.Send())
        return NotSent;
    return connection.DownloadToFile(path, progress) == 1 ? Ok : NoReply;
}

void CServerRequest::SetDeadline(const Deadline& deadline)
{
    m_deadline = deadline;
}

Deadline CServerRequest::CallDeadline(DWORD limitMs) const
{
    // A set deadline wins over the limit of the kind. For example, with checkMs at 50000 and a job
    // deadline 20 seconds away, the check still ends in 20 seconds.
    return m_deadline.IsSet() ? m_deadline : Deadline::In(limitMs);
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
