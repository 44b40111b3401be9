#include "net/UpdateCheckThread.h"

#include <string.h>

#include "Settings.h"
#include "net/ReplyFields.h"

namespace {

// A reply field, freed with the holder.
class ReplyField {
public:
    ReplyField(const char* reply, const char* name) : m_value(FindReplyField(reply, name))
    {
        if (m_value)
            CutAt('\r');
    }
    ~ReplyField() { delete[] m_value; }
    ReplyField(const ReplyField&) = delete;
    ReplyField& operator=(const ReplyField&) = delete;

    char* Get() const { return m_value; }
    // Ends the value at the first c; returns the text after it, or NULL.
    char* CutAt(char c)
    {
        char* found = strchr(m_value, c);
        if (!found)
            return NULL;
        *found = '\0';
        return found + 1;
    }

private:
    char* m_value;
};

// A text the product key can hold whole and give back as it was: its readers
// take SettingSize bytes, the end included, and lines end at control
// characters.
bool IsStorable(const char* text)
{
    size_t length = 0;
    for (; text[length]; ++length) {
        if (length + 1 >= static_cast<size_t>(CSettings::SettingSize) ||
            static_cast<unsigned char>(text[length]) < 0x20 || text[length] == 0x7F)
            return false;
    }
    return true;
}

// "host@port" as the base of a service URL: "http://host:port/srv/i?".
bool ServerBase(const char* reply, const char* name, const char* format, CString* base)
{
    ReplyField server(reply, name);
    if (!server.Get())
        return false;
    char* at = strchr(server.Get(), '@');
    if (at)
        *at = ':';
    base->Format(format, server.Get());
    return true;
}

// The server the settings name ("sv", "pt").
const char* ConfiguredHost()
{
    const CSettings* settings = CSettings::Instance();
    return settings ? settings->m_ServerHost.Text() : "";
}

int ConfiguredPort()
{
    const CSettings* settings = CSettings::Instance();
    return settings ? settings->m_nServerPort : 80;
}

}  // namespace

CUpdateCheckThread::CUpdateCheckThread(HWND parent, const char* clientId, int checkCount, int commandId)
    : WorkerJob(parent, commandId, CurrentRequestLimits().checkMs), m_ClientId(clientId),
      m_ServerHost(ConfiguredHost()), m_nServerPort(ConfiguredPort()), m_nImageFlag(-1), m_nRedirectFlag(-1),
      m_nCheckCount(checkCount), m_nVersionFlag(0), m_nBackupServerPort(80),
      m_Request(m_ServerHost.Text(), m_nServerPort)
{
    CSettings* settings = CSettings::Instance();
    if (!settings)
        return;
    m_ProgramVersion = settings->m_ProgramVersion;
    m_LatestVersion = settings->m_ProgramVersion;
    m_BackupServerHost = settings->m_BackupServerHost;
    m_nBackupServerPort = settings->m_nBackupServerPort;
    settings->ReadPatchSetting(m_LatestPatch, 0);
}

CUpdateCheckThread::~CUpdateCheckThread()
{
}

int CUpdateCheckThread::Run()
{
    // Each server has its share of the check: the configured one half of
    // it, the backup one the rest, so that a configured server that keeps
    // its request busy to its end still leaves the backup its turn.
    const Deadline whole = JobDeadline().IsSet() ? JobDeadline() : Deadline::In(CurrentRequestLimits().checkMs);
    m_Request.SetDeadline(Deadline::In(whole.Remaining() / 2));
    int status = m_Request.CheckClient(m_ClientId.Text(), m_ProgramVersion.Text(), m_nCheckCount);
    if (status < 0) {
        m_ServerHost = m_BackupServerHost;
        m_nServerPort = m_nBackupServerPort;
        m_Request.SetDeadline(whole);
        status = m_Request.CheckClientOn(m_ClientId.Text(), m_ProgramVersion.Text(), m_nCheckCount, m_ServerHost.Text(),
                                         m_nServerPort);
    }
    if (status != CServerRequest::Ok)
        return status;

    // The server that answered is recorded for the rest of the session.
    CSettings* settings = CSettings::Instance();
    if (settings)
        settings->SetCurrentServer(m_ServerHost, m_nServerPort);
    TakeReply(m_Request.GetReply());
    return CServerRequest::Ok;
}

void CUpdateCheckThread::TakeReply(const char* reply)
{
    if (ServerBase(reply, "Visrv", "http://%s/srv/i?", &m_ImageURL))
        m_nImageFlag = 1;
    if (ServerBase(reply, "Vrsrv", "http://%s/srv/r?", &m_RedirectURL))
        m_nRedirectFlag = 1;

    ReplyField latest(reply, "Vvid");
    if (!latest.Get())
        return;
    const char* patch = latest.CutAt('@');
    // A version or patch that could not be stored whole counts as none.
    if (!IsStorable(latest.Get()) || (patch && !IsStorable(patch)))
        return;
    if (patch)
        m_LatestPatch = patch;
    m_LatestVersion = latest.Get();
    m_nVersionFlag = 1;
}

int CUpdateCheckThread::HasImageServer() const
{
    return m_nImageFlag == 1 ? 1 : 0;
}

int CUpdateCheckThread::HasRedirectServer() const
{
    return m_nRedirectFlag == 1 ? 1 : 0;
}

const char* CUpdateCheckThread::GetImageURL() const
{
    return m_ImageURL.Text();
}

const char* CUpdateCheckThread::GetRedirectURL() const
{
    return m_RedirectURL.Text();
}

int CUpdateCheckThread::HasLatestVersion() const
{
    return m_nVersionFlag;
}

const char* CUpdateCheckThread::GetLatestVersion() const
{
    return m_LatestVersion.Text();
}

const char* CUpdateCheckThread::GetLatestPatch() const
{
    return m_LatestPatch.Text();
}
