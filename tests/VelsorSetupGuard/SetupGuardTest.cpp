// VelsorSetupGuard runs as a child process; the test plays the running bar
// (it holds the bar's named mutex) and the user (it finds the guard's dialog
// by its caption and presses its buttons). The guard writes "stat" into the
// prefix's own product key: each case saves what it found and puts it back,
// and CTest runs these cases one at a time.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "kit/UniqueHandle.h"
#include "process/ChildProcess.h"
#include "system/TestFiles.h"

namespace {

const char kBarMutex[] = "vlxK4471-barlock908172vlx";
const char kProductKey[] = "Software\\Velsor-Com\\Velsor";
const char kVendorKey[] = "Software\\Velsor-Com";
const char kCaption[] = "Velsor Setup";
constexpr DWORD kWait = 15000;

// The product key as the case found it: created when missing (the guard
// writes only into an existing key), "stat" put back or removed afterwards.
class ProductKeyStat {
public:
    ProductKeyStat()
    {
        m_vendorCreated = !KeyExists(kVendorKey);
        m_productCreated = !KeyExists(kProductKey);
        RegKey key;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr);
        m_hadStat = Read(&m_stat);
    }
    ~ProductKeyStat()
    {
        if (m_hadStat)
            Write(m_stat.c_str());
        else
            Erase();
        if (m_productCreated)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProductKey);
        if (m_vendorCreated)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kVendorKey);
    }

    static bool Read(std::string* stat)
    {
        char text[64] = "";
        DWORD size = sizeof(text) - 1, type = REG_NONE;
        RegKey key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS ||
            RegQueryValueExA(key.Get(), "stat", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
                ERROR_SUCCESS)
            return false;
        *stat = type == REG_SZ ? text : "(not text)";
        return true;
    }
    static std::string Current()
    {
        std::string stat = "(none)";
        Read(&stat);
        return stat;
    }
    static void Write(const char* stat)
    {
        RegKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_SET_VALUE, key.Out()));
        RegSetValueExA(key.Get(), "stat", 0, REG_SZ, reinterpret_cast<const BYTE*>(stat), lstrlenA(stat) + 1);
    }
    static void Erase()
    {
        RegKey key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_SET_VALUE, key.Out()) == ERROR_SUCCESS)
            RegDeleteValueA(key.Get(), "stat");
    }

private:
    static bool KeyExists(const char* path)
    {
        RegKey key;
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, key.Out()) == ERROR_SUCCESS;
    }

    bool m_vendorCreated;
    bool m_productCreated;
    bool m_hadStat;
    std::string m_stat;
};

// The user's answer, as the dialog's own controls would send it.
void Press(HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

std::string ControlText(HWND control)
{
    char text[256] = "";
    GetWindowTextA(control, text, sizeof(text));
    return text;
}

class SetupGuardTest : public testing::Test {
protected:
    // The guard started from a folder (the binary folder holds "logo.bmp").
    void StartGuard(const std::string& folder = BinPath(""))
    {
        ASSERT_TRUE(m_guard.Start(BinPath("VelsorSetupGuard.exe"), nullptr, {}, folder));
    }
    HWND WaitForDialog(HWND skip = nullptr) { return m_guard.WaitForWindow("#32770", kCaption, kWait, skip); }
    // The bar's mutex as a running bar holds it.
    void HoldBarMutex() { m_barMutex.Attach(CreateMutexA(nullptr, TRUE, kBarMutex)); }

    ProductKeyStat m_stat;
    KernelHandle m_barMutex;
    ChildProcess m_guard;
};

// A modal dialog would keep the guard from ending on its own: an exit without
// any button pressed shows none was shown.
TEST_F(SetupGuardTest, WithNoBarRunningEndsAtOnceWithZeroShowingAndWritingNothing)
{
    ProductKeyStat::Write("untouched");
    StartGuard();
    ASSERT_TRUE(m_guard.WaitForExit(kWait));
    EXPECT_EQ(0u, m_guard.ExitCode());
    EXPECT_EQ("untouched", ProductKeyStat::Current());
}

TEST_F(SetupGuardTest, OkWhileABarRunsAsksAgainAndOkAfterItClosedEndsWithZero)
{
    ProductKeyStat::Erase();
    HoldBarMutex();
    StartGuard();
    HWND first = WaitForDialog();
    ASSERT_TRUE(first);

    struct Control {
        int id;
        const char* text;
    } controls[] = { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
    for (const Control& control : controls)
        EXPECT_EQ(control.text, ControlText(GetDlgItem(first, control.id))) << control.id;
    EXPECT_NE(0, GetWindowLongA(first, GWL_STYLE) & WS_SYSMENU);
    EXPECT_NE(0, GetWindowLongA(GetDlgItem(first, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
    EXPECT_EQ("(none)", ProductKeyStat::Current()) << "written before any answer";

    Press(first, IDOK);
    HWND second = WaitForDialog(first);
    ASSERT_TRUE(second) << "the dialog did not come back while the bar runs";
    EXPECT_EQ("1", ProductKeyStat::Current());
    EXPECT_TRUE(m_guard.Running());

    m_barMutex.Reset();
    Press(second, IDOK);
    ASSERT_TRUE(m_guard.WaitForExit(kWait));
    EXPECT_EQ(0u, m_guard.ExitCode());
    EXPECT_EQ("1", ProductKeyStat::Current());
}

TEST_F(SetupGuardTest, CancelWritesZeroAndEndsWithMinusOne)
{
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
    } rows[] = {
        { "Cancel button", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED) },
        { "close box", WM_SYSCOMMAND, SC_CLOSE },
        { "Escape", WM_KEYDOWN, VK_ESCAPE },
    };
    HoldBarMutex();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProductKeyStat::Write("1");
        ChildProcess guard;
        ASSERT_TRUE(guard.Start(BinPath("VelsorSetupGuard.exe"), nullptr, {}, BinPath("")));
        HWND dialog = guard.WaitForWindow("#32770", kCaption, kWait);
        ASSERT_TRUE(dialog);
        HWND target = row.message == WM_KEYDOWN ? GetDlgItem(dialog, IDOK) : dialog;
        PostMessageA(target, row.message, row.wParam, 0);
        ASSERT_TRUE(guard.WaitForExit(kWait));
        EXPECT_EQ(0xFFFFFFFFu, guard.ExitCode());
        EXPECT_EQ("0", ProductKeyStat::Current());
    }
}

// The focus starts on OK, so Return answers OK: the guard looks again.
TEST_F(SetupGuardTest, FocusStartsOnOkAndReturnAsksAgain)
{
    ProductKeyStat::Erase();
    HoldBarMutex();
    StartGuard();
    HWND first = WaitForDialog();
    ASSERT_TRUE(first);
    GUITHREADINFO thread = { sizeof thread };
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(first, nullptr), &thread));
    EXPECT_EQ(GetDlgItem(first, IDOK), thread.hwndFocus);

    PostMessageA(thread.hwndFocus, WM_KEYDOWN, VK_RETURN, 0);
    HWND second = WaitForDialog(first);
    ASSERT_TRUE(second) << "Return did not answer OK";
    EXPECT_EQ("1", ProductKeyStat::Current());
    Press(second, IDCANCEL);
    ASSERT_TRUE(m_guard.WaitForExit(kWait));
}

// A quit posted to the guard (the session ending) ends the dialog without
// an answer: that is no OK, so the guard stops asking and the installer
// may not go on.
TEST_F(SetupGuardTest, AQuitMessageEndsTheGuardWithMinusOneWithoutAnAnswer)
{
    ProductKeyStat::Write("untouched");
    HoldBarMutex();
    StartGuard();
    HWND dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(PostThreadMessageA(GetWindowThreadProcessId(dialog, nullptr), WM_QUIT, 0, 0));

    ASSERT_TRUE(m_guard.WaitForExit(kWait)) << "the guard went on asking after the quit";
    EXPECT_EQ(0xFFFFFFFFu, m_guard.ExitCode());
    EXPECT_EQ("untouched", ProductKeyStat::Current());
}

// A bar of another user holds a mutex this user may not open: creating it
// fails with access denied, and that bar runs all the same.
TEST_F(SetupGuardTest, AMutexItMayNotOpenCountsAsARunningBar)
{
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ACL emptyAcl;
    InitializeAcl(&emptyAcl, sizeof(emptyAcl), ACL_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE);
    SECURITY_ATTRIBUTES attributes = { sizeof(attributes), &descriptor, FALSE };
    m_barMutex.Attach(CreateMutexA(&attributes, TRUE, kBarMutex));
    ASSERT_TRUE(m_barMutex);
    KernelHandle probe(CreateMutexA(nullptr, FALSE, kBarMutex));
    ASSERT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError()) << "the mutex is not guarded here";

    StartGuard();
    HWND dialog = WaitForDialog();
    ASSERT_TRUE(dialog) << "a bar it may not see into was taken for none";
    m_barMutex.Reset();
    Press(dialog, IDOK);
    ASSERT_TRUE(m_guard.WaitForExit(kWait));
    EXPECT_EQ(0u, m_guard.ExitCode());
}

// Wine looks for the picture beside the program too: the guard runs as a
// copy in a folder of its own, and the logo is only where the row puts it.
TEST_F(SetupGuardTest, ShowsTheLogoOfTheCurrentFolderAndWorksWithoutIt)
{
    std::string logo;
    ASSERT_TRUE(ReadFileBytes(BinPath("logo.bmp"), &logo));
    ASSERT_GE(logo.size(), 26u);
    EXPECT_EQ(33, *reinterpret_cast<const LONG*>(&logo[18])) << "width";
    EXPECT_EQ(33, *reinterpret_cast<const LONG*>(&logo[22])) << "height";

    TempDir programFolder, logoFolder;
    const std::string program = programFolder.File("VelsorSetupGuard.exe");
    ASSERT_TRUE(CopyFileA(BinPath("VelsorSetupGuard.exe").c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(WriteFileBytes(logoFolder.File("logo.bmp"), logo));
    struct Row {
        const char* name;
        std::string folder;
        bool picture;
    } rows[] = { { "logo.bmp in the current folder", logoFolder.Path(), true },
                 { "no logo.bmp", programFolder.Path(), false } };
    HoldBarMutex();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChildProcess guard;
        ASSERT_TRUE(guard.Start(program, nullptr, {}, row.folder));
        HWND dialog = guard.WaitForWindow("#32770", kCaption, kWait);
        ASSERT_TRUE(dialog);
        const LRESULT image = SendDlgItemMessageA(dialog, 1000, STM_GETIMAGE, IMAGE_BITMAP, 0);
        EXPECT_EQ(row.picture, image != 0);
        Press(dialog, IDCANCEL);
        ASSERT_TRUE(guard.WaitForExit(kWait));
        EXPECT_EQ(0xFFFFFFFFu, guard.ExitCode());
    }
}

}  // namespace
