// CSettings: the process-wide settings of VelsorBar. On first use it is filled
// from built-in defaults, the product registry key, "Velsor.ini" in the
// installation folder and the browser's version key; afterwards paths,
// server addresses, intervals and user choices are read from it, and the
// setters of user choices write them back to the product key at once.
//
// Threads. The settings are made once, on the first Instance call; threads
// that race to it get one object. The bar makes them on its user-interface
// thread before it starts any worker. Nothing is locked afterwards, so
// everything is read and written on the user-interface thread only, except:
// - a worker thread may read m_ProgramVersion, m_BackupServerHost,
//   m_nBackupServerPort and the installation folder (GetSysPath), which only
//   loading writes;
// - the update-check worker records the server that answered through
//   SetCurrentServer, which serialises the write: the checks of two bars may
//   end at once. Nothing reads m_CurServerHost and m_nCurServerPort while a
//   check runs.
// A worker that needs any other value takes a copy when it is constructed,
// on the user-interface thread.
#pragma once

#include <windows.h>

#include "CString.h"
#include "VelsorApi.h"

class VELSOR_API CSettings {
public:
    // The settings of the process, made and loaded on the first call and
    // kept until the library is unloaded; NULL only when they cannot be
    // allocated. Safe from any thread: a thread that asks while another
    // makes them waits for those, never for the user. The thread that made
    // them tells a broken installation (ReportInstallProblem) after they
    // are in place, once per process.
    static CSettings* Instance();
    // Frees the settings that Instance made, unless other settings were put
    // in their place. Only the library's entry point calls it, when the
    // library is unloaded.
    static void FreeInstance();

    // Records the server that answered a check (m_CurServerHost and
    // m_nCurServerPort); safe from any thread.
    void SetCurrentServer(const CString& host, int port);

    HWND GetBarWindow() const;
    const char* GetClientId() const;
    int GetServerPort() const;
    const char* GetProgramVersion() const;
    int GetRMenu() const;
    int GetInstallProblem() const;
    int GetIEVersion() const;
    int GetAutoUpdate() const;
    int GetRightToLeft() const;
    const char* GetSysPath() const;
    const char* GetSaveFolder() const;
    const char* GetIndexFolder() const;
    const char* GetBodyPage() const;
    const char* GetMainPage() const;
    const char* GetUpdaterPath() const;
    int GetToolbar() const;
    int GetCheckInterval() const;
    int GetPatchAskDays() const;
    int GetVersionAskDays() const;

    // Held in memory only.
    void SetBarWindow(HWND window);
    void SetImageURL(const char* url);
    void SetRedirectURL(const char* url);

    // Writes "Auto" ("Yes"/"No") and keeps the flag; nothing changes when
    // the product key cannot be written.
    void SetAutoUpdate(int autoUpdate);
    void ReportInstallProblem();
    // 1 when the registry "Patch" now differs from the level read at start.
    int PatchChanged();
    // "Patch" (which nonzero) or "LastPatch" (which 0) into out: 1 when
    // read, else 0 and out unchanged.
    int ReadPatchSetting(CString& out, int which);
    // A value of the product key into dest (SettingSize bytes). With the key
    // unreadable dest is untouched; a missing value, or one that does not
    // fit, gives an empty text.
    void ReadSetting(const char* name, char* dest);
    void WriteSetting(const char* name, const char* text);

    // View modes, numbered as the collection types, and their letters.
    const char* GetMode() const;
    int GetModeIndex() const;
    static const char* GetModeLetter(int mode);
    // Keeps the letter for a number outside the modes; writes "Mode" always.
    void SetMode(int mode);

    void SetToolbar(int toolbar);
    void ToggleToolbar();
    void SetEngine(const char* engine);
    // The name of the current search engine ("Engine").
    const char* GetEngine() const;

    // 0 FAQ, 1 tour, 2 feedback, 3 contents, anything else the home page.
    const char* GetHelpURL(int kind) const;

    // Sets the right-to-left flag from the language of the system's
    // user-interface library and the "ver.lst" list of the installation.
    void DetectRightToLeft();

    // The clock of automatic checks, in seconds since 1970.
    long RecordStartTime();
    int IntervalElapsed(int seconds) const;
    void WriteUpdateTime();
    int ReadUpdateTime(int& updateTime);
    // 1 when more than the days have passed since "Update"; a missing
    // "Update" is written now and gives 0.
    int DaysSinceUpdate(int days);

    enum { SettingSize = 260, ModeSize = 20 };

    // Fields read and written directly by the bar; see the head of this
    // file for those a worker thread may touch.
    HWND m_hBarWindow;
    CString m_ClientId;
    CString m_ImageURL;
    CString m_RedirectURL;
    CString m_ServerHost;
    int m_nServerPort;
    CString m_CurServerHost;     // the server that answered last
    int m_nCurServerPort;
    CString m_BackupServerHost;
    int m_nBackupServerPort;
    CString m_WaitPicture;
    CString m_ProgramVersion;
    CString m_PatchLevel;        // "Patch" as read at start
    CString m_MinorVersion;
    CString m_ProductName;
    CString m_EngineName;
    int m_nRMenu;
    int m_nInstallProblem;
    int m_nIEVersion;
    int m_nAutoUpdate;
    int m_nFirstRun;
    int m_nRightToLeft;
    CString m_SysPath;           // installation folder, ends in a backslash
    CString m_SaveFolder;
    CString m_IndexFolder;
    CString m_OIndexFolder;
    CString m_CollectionFolder;
    CString m_BodyPage;
    CString m_SidePage;
    CString m_TopPage;
    CString m_BottomPage;
    CString m_MainPage;
    CString m_FAQURL;
    CString m_ContentsURL;
    CString m_TourURL;
    CString m_FeedbackURL;
    CString m_HomeURL;
    CString m_UpdaterPath;
    char m_szMode[ModeSize];
    int m_nToolbar;
    int m_nCheckInterval;        // seconds
    int m_nPatchAskDays;
    int m_nVersionAskDays;

protected:
    // What the settings take from the system besides the registry and the
    // installation folder. NULL members mean the system's own.
    struct Environment {
        long (*clock)();              // seconds since 1970
        const char* uiLibraryPath;    // module whose language decides right to left
    };

    // Builds and loads settings of their own, apart from the process's;
    // nothing is shown, not even a broken installation.
    explicit CSettings(const Environment& environment);

    // Puts other settings in place of the process's (NULL: the next
    // Instance call makes them afresh); returns the ones replaced. The
    // caller owns both from then on, also the ones Instance had made.
    static CSettings* ReplaceInstance(CSettings* settings);

private:
    static CSettings* MakeInstance();
    void SetDefaults();
    void Load();
    int LoadProductKey();
    void DerivePaths();
    void ReadProductValues(HKEY key);
    void ReadInstallFlag(HKEY key);
    void ReadIniFile();
    void ApplyIniLine(char* line);
    void ReadBrowserVersion();
    static int IsWindows95();
    int UiLanguage(WORD* language) const;
    int ListedRightToLeft(WORD language) const;
    long Now() const;

    static HKEY OpenProductKey(REGSAM access);
    static int WriteProductValue(const char* name, const char* text);
    static int QueryText(HKEY key, const char* name, char* dest, DWORD size);
    // Leading blanks, an optional sign and decimal digits; 0 without digits.
    static int Decimal(const char* text);

    static CSettings* s_pInstance;

    long (*m_clock)();
    CString m_UiLibraryPath;
    long m_nStartTime;
};
