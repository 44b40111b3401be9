// The operations of CSettings that interpret stored choices or keep time:
// view-mode letters, choices written back at once, help URLs, the
// right-to-left decision and the clock of automatic checks.
#include "Settings.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include <new>

#include "kit/UniqueHandle.h"

namespace {

// Letters of the view modes, indexed by mode number.
const char* const kModeLetters[] = { "V", "S", "I", "H", "L" };
// The count follows the letter table, so it is 5 and grows with any letter added there.
const int kModeCount = sizeof kModeLetters / sizeof kModeLetters[0];
// Index 1 is "S"; it stands in for any unknown stored letter or any out-of-range mode number.
const int kDefaultModeIndex = 1;

const char kWindowsVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\";
const DWORD kWindowsVersionSize = 100;
// Lines of "ver.lst" hold at most this many characters.
const int kLanguageLineLength = 48;
const WORD kHebrew = 1037;
const WORD kArabic = 1025;

const long kSecondsPerDay = 86400;

long SystemClock()
{
    return static_cast<long>(time(NULL));
}
}  // namespace

const char* CSettings::GetMode() const
{
    return m_szMode;
}

// Searches with case-sensitive strcmp: a stored "I" gives 2, while "i" or an unknown "X" gives the
// default 1.
int CSettings::GetModeIndex() const
{
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (strcmp(m_szMode, kModeLetters[mode]) == 0)
            return mode;
    }
    return kDefaultModeIndex;
}

const char* CSettings::GetModeLetter(int mode)
{
    if (mode < 0 || mode >= kModeCount)
        return kModeLetters[kDefaultModeIndex];
    return kModeLetters[mode];
}

void CSettings::SetMode(int mode)
{
    // An out-of-range mode leaves m_szMode unchanged, but the current letter is still written
    // back; lstrcpynA cuts the letter to ModeSize bytes.
    if (mode >= 0 && mode < kModeCount)
        lstrcpynA(m_szMode, kModeLetters[mode], ModeSize);
    WriteSetting("Mode", m_szMode);
}

void CSettings::SetToolbar(int toolbar)
{
    m_nToolbar = toolbar;
    WriteSetting("Toolbar", toolbar ? "Yes" : "No");
}

void CSettings::ToggleToolbar()
{
    SetToolbar(!m_nToolbar);
}

void CSettings::SetEngine(const char* engine)
{
    m_EngineName = engine;
    WriteSetting("Engine", engine);
}

const char* CSettings::GetEngine() const
{
    return m_EngineName.Text();
}

const char* CSettings::GetHelpURL(int kind) const
{
    // Kinds 0 to 3 pick FAQ, tour, feedback and contents; any other number, negative ones
    // included, gives the home URL.
    switch (kind) {
    case 0:
        return m_FAQURL.Text();
    case 1:
        return m_TourURL.Text();
    case 2:
        return m_FeedbackURL.Text();
    case 3:
        return m_ContentsURL.Text();
    default:
        return m_HomeURL.Text();
    }
}

void CSettings::DetectRightToLeft()
{
    // Cleared first, so every early return leaves the layout left to right.
    m_nRightToLeft = 0;
    if (IsWindows95())
        return;
    WORD language;
    if (!UiLanguage(&language))
        return;
    m_nRightToLeft = ListedRightToLeft(language);
}

int CSettings::IsWindows95()
{
    RegKey key;
    // A version key that cannot be opened counts as not Windows 95.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWindowsVersionKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return 0;
    char version[kWindowsVersionSize];
    return QueryText(key.Get(), "Version", version, sizeof version) && lstrcmpiA(version, "Windows 95") == 0;
}

// The first language of the user-interface library's version information;
// 0 when it has none.
int CSettings::UiLanguage(WORD* language) const
{
    CString path = m_UiLibraryPath;
    // Without a configured library path, the version information of user.exe in the system
    // directory is read instead.
    if (path.IsEmpty()) {
        char folder[MAX_PATH];
        UINT length = GetSystemDirectoryA(folder, sizeof folder);
        // GetSystemDirectoryA answers the needed size when the buffer is too small, so a length of
        // sizeof folder or more means failure.
        if (length == 0 || length >= sizeof folder)
            return 0;
        path.Format("%s\\user.exe", folder);
    }
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.Text(), &handle);
    if (size == 0)
        return 0;
    char* info = new (std::nothrow) char[size];
    if (info == NULL)
        return 0;
    WORD* translation = NULL;
    UINT translationSize = 0;
    // The translation value is an array of language and code-page WORD pairs; at least one full
    // pair (4 bytes) is required, and its language is taken.
    int found = GetFileVersionInfoA(path.Text(), 0, size, info) &&
                VerQueryValueA(info, "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &translationSize) &&
                translation != NULL && translationSize >= 2 * sizeof(WORD);
    if (found)
        *language = translation[0];
    delete[] info;
    return found;
}

// Whether the language reads right to left: by the installation's "ver.lst"
// when there is one, else for Hebrew and Arabic.
int CSettings::ListedRightToLeft(WORD language) const
{
    StdFile file;
    if (!m_SysPath.IsEmpty()) {
        CString path;
        path.Format("%sver.lst", m_SysPath.Text());
        file.Attach(fopen(path.Text(), "r"));
    }
    // With no system path, or no readable ver.lst, only Hebrew 1037 and Arabic 1025 count as right
    // to left.
    if (!file)
        return language == kHebrew || language == kArabic;
    int listed = 0;
    char line[kLanguageLineLength + 1];
    // Each line is parsed as a decimal language number after its line feed is removed; reading
    // stops at the first line equal to language.
    while (!listed && fgets(line, sizeof line, file.Get()) != NULL) {
        char* lineFeed = strchr(line, '\n');
        if (lineFeed != NULL)
            *lineFeed = '\0';
        listed = Decimal(line) == language;
    }
    return listed;
}

long CSettings::Now() const
{
    // A set m_clock replaces the system time, for example so a test can supply its own seconds.
    return m_clock ? m_clock() : SystemClock();
}

long CSettings::RecordStartTime()
{
    m_nStartTime = Now();
    return m_nStartTime;
}

int CSettings::IntervalElapsed(int seconds) const
{
    // The subtraction is widened to long long to avoid overflow; a start of 1000 with 60 seconds
    // counts as elapsed only at 1061.
    return static_cast<long long>(Now()) - m_nStartTime > seconds;
}

void CSettings::WriteUpdateTime()
{
    char text[32];
    snprintf(text, sizeof text, "%d", static_cast<int>(Now()));
    WriteProductValue("Update", text);
}

int CSettings::ReadUpdateTime(int& updateTime)
{
    char text[SettingSize];
    RegKey key(OpenProductKey(KEY_READ));
    if (!key)
        return 0;
    int read = QueryText(key.Get(), "Update", text, sizeof text);
    if (read)
        updateTime = Decimal(text);
    return read;
}

int CSettings::DaysSinceUpdate(int days)
{
    int updateTime;
    // With no stored time, the current time is written and 0 is answered, so the day count starts
    // from this call.
    if (!ReadUpdateTime(updateTime)) {
        WriteUpdateTime();
        return 0;
    }
    // Seven days give 604800 seconds; the long long product keeps a large day count from
    // overflowing int.
    return static_cast<long long>(Now()) - updateTime > static_cast<long long>(days) * kSecondsPerDay;
}
