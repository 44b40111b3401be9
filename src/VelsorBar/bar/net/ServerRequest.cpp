#include "net/ServerRequest.h"

#include "Settings.h"
#include "net/HttpConnection.h"
#include "net/ReplyFields.h"

namespace {

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

}  // namespace

CServerRequest::CServerRequest(const char* host, int port)
    : m_ServerHost(host), m_nServerPort(port), m_pReply(NULL), m_nFirstRun(0)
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
    CHttpConnection connection;
    if (!connection.Open(m_ServerHost.Text(), m_nServerPort) || !connection.Connect())
        return NoReply;

    CString query;
    if (version)
        query.Format("/srv/c?i=%s&t=%d&v=%s&s=%d", OrEmpty(clientId), counter, version, m_nFirstRun);
    else
        query.Format("/srv/c?i=%s&t=%d&s=%d", OrEmpty(clientId), counter, m_nFirstRun);
    if (!connection.OpenRequest("GET", query.Text()) || !connection.Send())
        return NoReply;

    // Whatever the HTTP status, a reply that can be read counts: the service
    // may answer its fields with any status.
    if (connection.ReadReply(&m_pReply) != 1)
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
    CHttpConnection connection;
    if (!connection.Open(m_ServerHost.Text(), m_nServerPort) || !connection.Connect())
        return NoReply;

    CString query;
    query.Format("/srv/e?i=%s&v=%s&l=%s", OrEmpty(clientId), m_ProgramVersion.Text(), m_PatchLevel.Text());
    if (!connection.OpenRequest("GET", query.Text()))
        return NoReply;
    if (!connection.Send())
        return NotSent;
    return connection.DownloadToFile(path, progress) == 1 ? Ok : NoReply;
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
