#include "Settings.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "Messages.h"
#include "kit/UniqueHandle.h"

namespace {

const char kProductKey[] = "Software\\Velsor-Com\\Velsor";
const char kBrowserKey[] = "Software\\Microsoft\\Internet Explorer";
// The service's numeric address and the product's web host.
const char kServiceServer[] = "192.0.2.10";
const char kWebHost[] = "http://velsor.example";

// Product-key values are read through a buffer of this size while loading.
const DWORD kLoadValueSize = 780;
// Lines of "Velsor.ini" hold at most this many characters.
const int kIniLineLength = 498;

const char* Message(int id)
{
    CMessages* catalogue = CMessages::Instance(NULL);
    const char* text = catalogue ? catalogue->GetMessageA(id) : NULL;
    return text ? text : "";
}

// Keys of "Velsor.ini" and the fields they set.
const struct {
    const char* key;
    CString CSettings::*text;
} kIniTexts[] = {
    { "redir", &CSettings::m_RedirectURL },     { "getimage", &CSettings::m_ImageURL },
    { "sv", &CSettings::m_ServerHost },         { "sv-bak", &CSettings::m_BackupServerHost },
    { "content", &CSettings::m_ContentsURL },   { "FAQ", &CSettings::m_FAQURL },
    { "tour", &CSettings::m_TourURL },          { "feedback", &CSettings::m_FeedbackURL },
    { "verHP", &CSettings::m_HomeURL },
};
const struct {
    const char* key;
    int CSettings::*number;
} kIniNumbers[] = {
    { "pt", &CSettings::m_nServerPort },        { "pt-bak", &CSettings::m_nBackupServerPort },
    { "rmenu", &CSettings::m_nRMenu },          { "ptinter", &CSettings::m_nPatchAskDays },
    { "verinter", &CSettings::m_nVersionAskDays },
};
// Pages of the "Data" folder, named without their ".html".
const struct {
    const char* key;
    CString CSettings::*page;
} kIniPages[] = {
    { "main", &CSettings::m_MainPage }, { "body", &CSettings::m_BodyPage }, { "side", &CSettings::m_SidePage },
    { "top", &CSettings::m_TopPage },   { "bottom", &CSettings::m_BottomPage },
};

// A lock for the few moments two threads may meet in the settings. Held
// while the process's settings are made, so that threads asking at once get
// one object; making them shows nothing, so nobody waits for a user.
class SpinLock {
public:
    explicit SpinLock(volatile LONG& flag) : m_flag(flag)
    {
        while (InterlockedCompareExchange(&m_flag, 1, 0) != 0)
            Sleep(1);
    }
    ~SpinLock() { InterlockedExchange(&m_flag, 0); }
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

private:
    volatile LONG& m_flag;
};

volatile LONG g_making = 0;
// Held while the server that answered a check is recorded: the checks of
// two bars may end at once.
volatile LONG g_recordingServer = 0;

// The pointer at slot, read or swapped with a full barrier.
template <class T>
T* ReadShared(T** slot)
{
    return static_cast<T*>(InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(slot), NULL, NULL));
}

template <class T>
T* Exchange(T** slot, T* value)
{
    return static_cast<T*>(InterlockedExchangePointer(reinterpret_cast<void* volatile*>(slot), value));
}

int MinutesToSeconds(int minutes)
{
    if (minutes > INT_MAX / 60)
        return INT_MAX;
    if (minutes < INT_MIN / 60)
        return INT_MIN;
    return minutes * 60;
}

// The settings Instance made, which the library owns until it frees them
// or hands them to a caller of ReplaceInstance.
CSettings* g_madeByInstance = NULL;

}  // namespace

CSettings* CSettings::s_pInstance = NULL;

// A broken installation is told by the thread that made the settings, once
// they are published and the lock is let go: the box's modal loop may ask
// for them again (the browser making a second bar meanwhile), and so may
// other threads, and all get them at once.
CSettings* CSettings::Instance()
{
    CSettings* settings = ReadShared(&s_pInstance);
    if (settings != NULL)
        return settings;
    CSettings* made = MakeInstance();
    if (made != NULL && made->GetInstallProblem())
        made->ReportInstallProblem();
    return made != NULL ? made : ReadShared(&s_pInstance);
}

// The process's settings, made and published here; NULL when another thread
// made them first (that thread tells about them) or they cannot be allocated.
CSettings* CSettings::MakeInstance()
{
    SpinLock lock(g_making);
    if (ReadShared(&s_pInstance) != NULL)
        return NULL;
    Environment system = { NULL, NULL };
    CSettings* settings = new (std::nothrow) CSettings(system);
    g_madeByInstance = settings;
    Exchange(&s_pInstance, settings);
    return settings;
}

void CSettings::FreeInstance()
{
    SpinLock lock(g_making);
    CSettings* settings = ReadShared(&s_pInstance);
    if (settings == NULL || settings != g_madeByInstance)
        return;
    Exchange(&s_pInstance, static_cast<CSettings*>(NULL));
    g_madeByInstance = NULL;
    delete settings;
}

CSettings* CSettings::ReplaceInstance(CSettings* settings)
{
    SpinLock lock(g_making);
    g_madeByInstance = NULL;
    return Exchange(&s_pInstance, settings);
}

void CSettings::SetCurrentServer(const CString& host, int port)
{
    SpinLock lock(g_recordingServer);
    m_CurServerHost = host;
    m_nCurServerPort = port;
}

CSettings::CSettings(const Environment& environment)
    : m_clock(environment.clock), m_UiLibraryPath(environment.uiLibraryPath), m_nStartTime(0)
{
    SetDefaults();
    Load();
    DetectRightToLeft();
    m_CurServerHost = m_ServerHost;
    m_nCurServerPort = m_nServerPort;
}

void CSettings::SetDefaults()
{
    m_hBarWindow = NULL;
    m_ImageURL.Format("http://%s/cgi-bin/getimage?", kServiceServer);
    m_RedirectURL.Format("http://%s/cgi-bin/redir?", kServiceServer);
    m_nServerPort = 80;
    m_nCurServerPort = 80;
    m_nBackupServerPort = 80;
    m_WaitPicture = "Loading.pic";
    m_ProgramVersion = Message(5);
    m_PatchLevel = Message(30);
    m_MinorVersion = "00";
    m_EngineName = "Pelton";
    m_nRMenu = 0;
    m_nInstallProblem = 0;
    m_nIEVersion = 5;
    m_nAutoUpdate = 0;
    m_nFirstRun = 1;
    m_nRightToLeft = 0;
    m_BodyPage = "body.html";
    m_SidePage = "side.html";
    m_TopPage = "top.html";
    m_BottomPage = "bottom.html";
    m_MainPage = "index.html";
    m_FAQURL.Format("%s/alpha/faq", kWebHost);
    m_ContentsURL.Format("%s/alpha/content", kWebHost);
    m_TourURL.Format("%s/alpha/tour", kWebHost);
    m_FeedbackURL.Format("%s/alpha/feedback", kWebHost);
    m_HomeURL.Format("%s/alpha/", kWebHost);
    m_UpdaterPath = "vlxupd.exe";
    lstrcpynA(m_szMode, "S", ModeSize);
    m_nToolbar = 0;
    m_nCheckInterval = 3600;
    m_nPatchAskDays = 1;
    m_nVersionAskDays = 7;
}

void CSettings::Load()
{
    m_ProductName = Message(1);
    if (!LoadProductKey()) {
        m_nInstallProblem = 1;
        return;
    }
    ReadIniFile();
    ReadBrowserVersion();
}

// Reads the product key; 0 when it or its "SysPath" cannot be read.
int CSettings::LoadProductKey()
{
    RegKey key(OpenProductKey(KEY_READ));
    if (!key)
        return 0;
    char value[kLoadValueSize];
    if (!QueryText(key.Get(), "SysPath", value, sizeof value))
        return 0;
    m_SysPath = value;
    DerivePaths();
    ReadProductValues(key.Get());
    ReadInstallFlag(key.Get());
    return 1;
}

void CSettings::DerivePaths()
{
    const char* folder = m_SysPath.Text();
    m_SaveFolder.Format("%sdb\\save\\", folder);
    m_IndexFolder.Format("%sdb\\index\\", folder);
    m_OIndexFolder.Format("%sdb\\oindex\\", folder);
    m_CollectionFolder.Format("%sdb\\", folder);
    m_BodyPage.Format("%sData\\body.html", folder);
    m_SidePage.Format("%sData\\side.html", folder);
    m_TopPage.Format("%sData\\top.html", folder);
    m_BottomPage.Format("%sData\\bottom.html", folder);
    m_MainPage.Format("%sData\\index.html", folder);
    m_UpdaterPath.Format("%s%s", folder, "vlxupd.exe");
}

void CSettings::ReadProductValues(HKEY key)
{
    char value[kLoadValueSize];
    m_nAutoUpdate = QueryText(key, "Auto", value, sizeof value) && strcmp(value, "Yes") == 0;
    if (QueryText(key, "Patch", value, sizeof value))
        m_PatchLevel = value;
    if (QueryText(key, "Mode", value, sizeof value)) {
        for (int mode = 0; mode <= 4; ++mode) {
            if (strcmp(value, GetModeLetter(mode)) == 0)
                lstrcpynA(m_szMode, value, ModeSize);
        }
    }
    if (QueryText(key, "Toolbar", value, sizeof value))
        m_nToolbar = strcmp(value, "Yes") == 0;
    if (QueryText(key, "Engine", value, sizeof value))
        m_EngineName = value;
    if (QueryText(key, "VerUpdate", value, sizeof value))
        m_MinorVersion = value;
}

// The first start after installation: "Install" begins with '1' and is then
// reset, so that the next start is an ordinary one.
void CSettings::ReadInstallFlag(HKEY key)
{
    char value[kLoadValueSize];
    m_nFirstRun = 0;
    if (!QueryText(key, "Install", value, sizeof value) || value[0] != '1')
        return;
    m_nFirstRun = 1;
    WriteSetting("Install", "0");
}

void CSettings::ReadIniFile()
{
    CString path;
    path.Format("%s%s", m_SysPath.Text(), "Velsor.ini");
    StdFile file(fopen(path.Text(), "r"));
    if (!file)
        return;
    char line[kIniLineLength + 1];
    while (fgets(line, sizeof line, file.Get()) != NULL)
        ApplyIniLine(line);
}

void CSettings::ApplyIniLine(char* line)
{
    char* equals = strchr(line, '=');
    if (equals == NULL)
        return;
    *equals = '\0';
    const char* key = line;
    char* value = equals + 1;
    char* lineFeed = strchr(value, '\n');
    if (lineFeed != NULL)
        *lineFeed = '\0';

    for (const auto& entry : kIniTexts) {
        if (strcmp(key, entry.key) == 0)
            this->*entry.text = value;
    }
    for (const auto& entry : kIniNumbers) {
        if (strcmp(key, entry.key) == 0)
            this->*entry.number = Decimal(value);
    }
    for (const auto& entry : kIniPages) {
        if (strcmp(key, entry.key) == 0)
            (this->*entry.page).Format("%sData\\%s.html", m_SysPath.Text(), value);
    }
    if (strcmp(key, "tinter") == 0)
        m_nCheckInterval = MinutesToSeconds(Decimal(value));
    if (strcmp(key, "wait") == 0)
        m_WaitPicture.Format("%s%s", m_SysPath.Text(), value);
}

void CSettings::ReadBrowserVersion()
{
    RegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBrowserKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return;
    char value[kLoadValueSize];
    if (QueryText(key.Get(), "Version", value, sizeof value)) {
        if (value[0] == '5')
            m_nIEVersion = 5;
        else if (value[0] == '4')
            m_nIEVersion = 4;
    }
}

HWND CSettings::GetBarWindow() const { return m_hBarWindow; }
const char* CSettings::GetClientId() const { return m_ClientId.Text(); }
int CSettings::GetServerPort() const { return m_nServerPort; }
const char* CSettings::GetProgramVersion() const { return m_ProgramVersion.Text(); }
int CSettings::GetRMenu() const { return m_nRMenu; }
int CSettings::GetInstallProblem() const { return m_nInstallProblem; }
int CSettings::GetIEVersion() const { return m_nIEVersion; }
int CSettings::GetAutoUpdate() const { return m_nAutoUpdate; }
int CSettings::GetRightToLeft() const { return m_nRightToLeft; }
const char* CSettings::GetSysPath() const { return m_SysPath.Text(); }
const char* CSettings::GetSaveFolder() const { return m_SaveFolder.Text(); }
const char* CSettings::GetIndexFolder() const { return m_IndexFolder.Text(); }
const char* CSettings::GetBodyPage() const { return m_BodyPage.Text(); }
const char* CSettings::GetMainPage() const { return m_MainPage.Text(); }
const char* CSettings::GetUpdaterPath() const { return m_UpdaterPath.Text(); }
int CSettings::GetToolbar() const { return m_nToolbar; }
int CSettings::GetCheckInterval() const { return m_nCheckInterval; }
int CSettings::GetPatchAskDays() const { return m_nPatchAskDays; }
int CSettings::GetVersionAskDays() const { return m_nVersionAskDays; }

void CSettings::SetBarWindow(HWND window)
{
    m_hBarWindow = window;
}

void CSettings::SetImageURL(const char* url)
{
    m_ImageURL = url;
}

void CSettings::SetRedirectURL(const char* url)
{
    m_RedirectURL = url;
}

void CSettings::SetAutoUpdate(int autoUpdate)
{
    if (WriteProductValue("Auto", autoUpdate ? "Yes" : "No"))
        m_nAutoUpdate = autoUpdate;
}

void CSettings::ReportInstallProblem()
{
    CMessages* catalogue = CMessages::Instance(NULL);
    if (catalogue != NULL)
        catalogue->MsgBox(NULL, 3, 4, 0);
}

int CSettings::PatchChanged()
{
    CString patch;
    return ReadPatchSetting(patch, 1) && strcmp(patch.Text(), m_PatchLevel.Text()) != 0;
}

int CSettings::ReadPatchSetting(CString& out, int which)
{
    RegKey key(OpenProductKey(KEY_READ));
    if (!key)
        return 0;
    char value[SettingSize];
    int read = QueryText(key.Get(), which ? "Patch" : "LastPatch", value, sizeof value);
    if (read)
        out = value;
    return read;
}

void CSettings::ReadSetting(const char* name, char* dest)
{
    if (name == NULL || dest == NULL)
        return;
    RegKey key(OpenProductKey(KEY_READ));
    if (!key)
        return;
    if (!QueryText(key.Get(), name, dest, SettingSize))
        dest[0] = '\0';
}

void CSettings::WriteSetting(const char* name, const char* text)
{
    if (name == NULL || text == NULL)
        return;
    WriteProductValue(name, text);
}

// 1 when the text was written to the product key.
int CSettings::WriteProductValue(const char* name, const char* text)
{
    RegKey key(OpenProductKey(KEY_WRITE));
    if (!key)
        return 0;
    return RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1) ==
           ERROR_SUCCESS;
}

HKEY CSettings::OpenProductKey(REGSAM access)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, access, &key) != ERROR_SUCCESS)
        return NULL;
    return key;
}

// A text value into dest, always terminated: 0 when the value is missing, is
// not a text, or does not fit with its terminator.
int CSettings::QueryText(HKEY key, const char* name, char* dest, DWORD size)
{
    DWORD type = 0;
    DWORD length = size;
    if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(dest), &length) != ERROR_SUCCESS)
        return 0;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return 0;
    if (length > 0 && dest[length - 1] == '\0')
        return 1;
    if (length >= size)
        return 0;
    dest[length] = '\0';
    return 1;
}

int CSettings::Decimal(const char* text)
{
    return static_cast<int>(strtol(text, NULL, 10));
}
