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
    : m_ServerHost(host), m_nServerPort(port), m_pReply(NULL)
{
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

    CSettings* settings = CSettings::Instance();
    const int firstRun = settings ? settings->m_nFirstRun : 0;
    CString query;
    if (version)
        query.Format("/srv/c?i=%s&t=%d&v=%s&s=%d", OrEmpty(clientId), counter, version, firstRun);
    else
        query.Format("/srv/c?i=%s&t=%d&s=%d", OrEmpty(clientId), counter, firstRun);
    if (!connection.OpenRequest("GET", query.Text()) || !connection.Send())
        return NoReply;

    // Whatever the HTTP status, a reply that can be read counts: the service
    // may answer its fields with any status.
    if (connection.ReadReply(&m_pReply) != 1)
        return NoReply;
    return IsReplyOk(m_pReply) ? Ok : Refused;
}

int CServerRequest::CheckClientOn(const char* clientId, const char* version, int counter, const char* host,
                                  int port)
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

    CSettings* settings = CSettings::Instance();
    CString query;
    query.Format("/srv/e?i=%s&v=%s&l=%s", OrEmpty(clientId), settings ? settings->m_ProgramVersion.Text() : "",
                 settings ? settings->m_PatchLevel.Text() : "");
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
