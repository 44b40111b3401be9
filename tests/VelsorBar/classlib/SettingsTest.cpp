// Loading the settings: defaults, the product key, "Velsor.ini", the
// browser's version key, and the product-key readers and writers.
#include <gtest/gtest.h>
#include <windows.h>
#include <limits.h>
#include <functional>
#include <string>

#include "SettingsFixture.h"
#include "kit/UniqueHandle.h"
#include "process/ChildProcess.h"

// Out-of-class definition that the static clock of SettingsFixture needs to link. SetUp gives it
// its value before each test.
long SettingsFixture::s_now;

namespace {

// The browser's version key; BrowserVersionFromItsFirstCharacter deletes and rewrites it for each
// case.
const char kBrowserKey[] = "Software\\Microsoft\\Internet Explorer";

// Turns a possibly null C string into a std::string that EXPECT_EQ can compare and print. Null
// becomes "<null>", so it never matches an empty string.
std::string Str(const char* text)
{
    return text ? std::string(text) : std::string("<null>");
}

// Takes a non-const reference because CString::GetBuffer is a non-const member. With 0 it asks for
// no extra room and yields the current contents.
std::string Str(CString& text)
{
    return Str(text.GetBuffer(0));
}

}  // namespace

class SettingsStore : public SettingsFixture {};

// Settings are made without a word; the process's settings tell a broken
// installation once they are in place, and only once.
TEST_F(SettingsStore, MissingProductKeyOrSysPathReportsOnceAndKeepsDefaults)
{
    // In one case there is no product key at all. In the other there is a key holding only
    // "Install", so SysPath is missing.
    static const struct {
        const char* name;
        bool keyExists;
    } cases[] = { { "no product key", false }, { "no SysPath", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveProductKey();
        if (c.keyExists) {
            ASSERT_TRUE(SetProduct("Install", "1"));
        }
        // Cleared so that the count below covers only this loop's load.
        catcher.Clear();
        auto settings = Load();
        EXPECT_EQ(0u, catcher.Count());

        // Taking out the installed settings makes Instance build the process's own from the
        // sandboxed registry. That build is what shows the box. The previous settings are then put
        // back, and the object that was built is returned and deleted.
        CSettings* previous = TestSettings::ReplaceInstance(nullptr);
        CSettings* process = CSettings::Instance();
        ASSERT_NE(nullptr, process);
        EXPECT_EQ(process, CSettings::Instance());
        delete TestSettings::ReplaceInstance(previous);
        ASSERT_EQ(1u, catcher.Count());
        // The text, caption, buttons and owner of the box are compared exactly as the code
        // produces them. The owner is null, so the box has no parent window.
        EXPECT_EQ("Velsor system  registration in incorrect.", catcher.Boxes()[0].text);
        EXPECT_EQ("Intallation problem", catcher.Boxes()[0].caption);
        EXPECT_EQ("OK", catcher.Boxes()[0].buttons);
        EXPECT_EQ(nullptr, catcher.Boxes()[0].owner);

        // With no SysPath the pages keep their bare names with no folder in front, the save folder
        // is empty and the first-run flag is 1.
        EXPECT_EQ(1, settings->GetInstallProblem());
        EXPECT_STREQ("", settings->GetSysPath());
        EXPECT_EQ(1, settings->m_nFirstRun);
        EXPECT_STREQ("body.html", settings->GetBodyPage());
        EXPECT_STREQ("index.html", settings->GetMainPage());
        EXPECT_EQ("side.html", Str(settings->m_SidePage));
        EXPECT_EQ("top.html", Str(settings->m_TopPage));
        EXPECT_EQ("bottom.html", Str(settings->m_BottomPage));
        EXPECT_STREQ("vlxupd.exe", settings->GetUpdaterPath());
        EXPECT_STREQ("", settings->GetSaveFolder());
        EXPECT_EQ("Velsor", Str(settings->m_ProductName));
        // "Install" is left as it was: loading stopped before it.
        if (c.keyExists) {
            EXPECT_EQ("1", Product("Install"));
        }
    }
}

// Asked for again while the box that tells a broken installation is up (a
// second bar the browser makes from the box's modal loop, another thread),
// the settings come at once. Each case runs in a process of its own, so
// that settings that never come stop no test but that one.
TEST(SettingsInstance, AskedForAgainWhileTheBrokenInstallationIsToldTheyComeAtOnce)
{
    // Passed to the helper program as its argument: whether the settings are asked for again on
    // another thread or on the one showing the box.
    static const char* const askers[] = { "other", "same" };
    for (const char* asker : askers) {
        SCOPED_TRACE(std::string("asked on the ") + asker + " thread");
        ChildProcess process;
        ASSERT_TRUE(process.Start(BinPath("velsor_broken_installation.exe"), asker));
        // The 15-second limit turns a hang into a failure of this case instead of a stalled run.
        ASSERT_TRUE(process.WaitForExit(15000)) << "the settings asked for again never came: the browser hangs";
        // The exit code's meaning is spelled out in the message; 0 means every check in the helper
        // passed.
        EXPECT_EQ(0u, process.ExitCode()) << "1: not at once, 2: other settings or none, 4: not told once";
    }
}

TEST_F(SettingsStore, DefaultsAndDerivedPathsWithOnlySysPath)
{
    auto settings = Load();
    EXPECT_EQ(0u, catcher.Count());
    // install.Path() ends with a separator, since every derived path below is the folder with a
    // relative part appended directly.
    const std::string folder = install.Path();
    EXPECT_EQ(0, settings->GetInstallProblem());
    EXPECT_EQ(folder, settings->GetSysPath());
    EXPECT_EQ(folder + "db\\save\\", settings->GetSaveFolder());
    EXPECT_EQ(folder + "db\\index\\", settings->GetIndexFolder());
    EXPECT_EQ(folder + "db\\oindex\\", Str(settings->m_OIndexFolder));
    EXPECT_EQ(folder + "db\\", Str(settings->m_CollectionFolder));
    EXPECT_EQ(folder + "Data\\body.html", settings->GetBodyPage());
    EXPECT_EQ(folder + "Data\\side.html", Str(settings->m_SidePage));
    EXPECT_EQ(folder + "Data\\top.html", Str(settings->m_TopPage));
    EXPECT_EQ(folder + "Data\\bottom.html", Str(settings->m_BottomPage));
    EXPECT_EQ(folder + "Data\\index.html", settings->GetMainPage());
    EXPECT_EQ(folder + "vlxupd.exe", settings->GetUpdaterPath());
    EXPECT_EQ("Loading.pic", Str(settings->m_WaitPicture));

    EXPECT_EQ("http://192.0.2.10/cgi-bin/getimage?", Str(settings->m_ImageURL));
    EXPECT_EQ("http://192.0.2.10/cgi-bin/redir?", Str(settings->m_RedirectURL));
    EXPECT_EQ("", Str(settings->m_ServerHost));
    EXPECT_EQ(80, settings->GetServerPort());
    EXPECT_EQ("", Str(settings->m_CurServerHost));
    EXPECT_EQ(80, settings->m_nCurServerPort);
    EXPECT_EQ(80, settings->m_nBackupServerPort);
    EXPECT_STREQ("", settings->GetClientId());
    EXPECT_EQ(nullptr, settings->GetBarWindow());

    EXPECT_EQ("http://velsor.example/alpha/faq", Str(settings->m_FAQURL));
    EXPECT_EQ("http://velsor.example/alpha/content", Str(settings->m_ContentsURL));
    EXPECT_EQ("http://velsor.example/alpha/tour", Str(settings->m_TourURL));
    EXPECT_EQ("http://velsor.example/alpha/feedback", Str(settings->m_FeedbackURL));
    EXPECT_EQ("http://velsor.example/alpha/", Str(settings->m_HomeURL));

    // Only SysPath is stored, so these version, product and engine values are the settings' own
    // defaults.
    EXPECT_STREQ("2.08", settings->GetProgramVersion());
    EXPECT_EQ("1000", Str(settings->m_PatchLevel));
    EXPECT_EQ("00", Str(settings->m_MinorVersion));
    EXPECT_EQ("Velsor", Str(settings->m_ProductName));
    EXPECT_EQ("Pelton", Str(settings->m_EngineName));
    EXPECT_STREQ("S", settings->GetMode());
    EXPECT_EQ(0, settings->GetToolbar());
    EXPECT_EQ(0, settings->GetAutoUpdate());
    EXPECT_EQ(0, settings->GetRMenu());
    EXPECT_EQ(0, settings->GetRightToLeft());
    EXPECT_EQ(0, settings->m_nFirstRun);
    // With no browser version key the version defaults to 5, as
    // BrowserVersionFromItsFirstCharacter shows.
    EXPECT_EQ(5, settings->GetIEVersion());
    EXPECT_EQ(3600, settings->GetCheckInterval());
    EXPECT_EQ(1, settings->GetPatchAskDays());
    EXPECT_EQ(7, settings->GetVersionAskDays());
    // Loading only reads.
    EXPECT_EQ("<missing>", Product("Install"));
}

// Each product value is checked against one getter. "Yes" must match exactly: lowercase, uppercase
// or a trailing blank all count as no. Mode accepts exactly one of V, S, I, H or L and otherwise
// gives "S". Patch, Engine and VerUpdate are copied as text, so an empty Engine stays empty
// instead of becoming "Pelton".
TEST_F(SettingsStore, ProductValuesAreComparedExactly)
{
    typedef std::function<std::string(TestSettings&)> Getter;
    const Getter autoUpdate = [](TestSettings& s) { return std::to_string(s.GetAutoUpdate()); };
    const Getter toolbar = [](TestSettings& s) { return std::to_string(s.GetToolbar()); };
    const Getter mode = [](TestSettings& s) { return std::string(s.GetMode()); };
    const Getter patch = [](TestSettings& s) { return Str(s.m_PatchLevel); };
    const Getter engine = [](TestSettings& s) { return Str(s.m_EngineName); };
    const Getter minor = [](TestSettings& s) { return Str(s.m_MinorVersion); };
    const struct {
        const char* name;
        const char* value;
        Getter get;
        const char* expected;
    } cases[] = {
        { "Auto", "Yes", autoUpdate, "1" },     { "Auto", "yes", autoUpdate, "0" },
        { "Auto", "Yes ", autoUpdate, "0" },    { "Auto", "No", autoUpdate, "0" },
        { "Toolbar", "Yes", toolbar, "1" },     { "Toolbar", "YES", toolbar, "0" },
        { "Toolbar", "No", toolbar, "0" },      { "Mode", "L", mode, "L" },
        { "Mode", "V", mode, "V" },             { "Mode", "H", mode, "H" },
        { "Mode", "I", mode, "I" },             { "Mode", "s", mode, "S" },
        { "Mode", "X", mode, "S" },             { "Mode", "LL", mode, "S" },
        { "Mode", "", mode, "S" },              { "Patch", "1007", patch, "1007" },
        { "Engine", "Quarn", engine, "Quarn" }, { "Engine", "", engine, "" },
        { "VerUpdate", "03", minor, "03" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // Each case starts from a key holding only SysPath plus the one value under test.
        RemoveProductKey();
        ASSERT_TRUE(SetProduct("SysPath", install.Path().c_str()));
        ASSERT_TRUE(SetProduct(c.name, c.value));
        auto settings = Load();
        EXPECT_EQ(c.expected, c.get(*settings));
    }
    // None of these values counts as a broken installation, so no box appears.
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(SettingsStore, InstallFlagMarksOneFirstRunAndIsReset)
{
    // Install "1" marks a first run, and the load rewrites the value to "0" at once, so only one
    // start sees it.
    ASSERT_TRUE(SetProduct("Install", "1"));
    EXPECT_EQ(1, Load()->m_nFirstRun);
    EXPECT_EQ("0", Product("Install"));
    // The next start of the process is an ordinary one.
    EXPECT_EQ(0, Load()->m_nFirstRun);
    EXPECT_EQ("0", Product("Install"));

    // In these cases only the values beginning with "1" count as a first run, and only those are
    // rewritten to "0". A leading blank, a word or an empty value is left as it was.
    static const struct {
        const char* value;
        int firstRun;
        const char* after;
    } cases[] = { { "10", 1, "0" }, { "0", 0, "0" }, { "", 0, "" }, { " 1", 0, " 1" }, { "yes", 0, "yes" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(SetProduct("Install", c.value));
        EXPECT_EQ(c.firstRun, Load()->m_nFirstRun);
        EXPECT_EQ(c.after, Product("Install"));
    }
}

TEST_F(SettingsStore, IniLinesSetTheirFields)
{
    typedef std::function<std::string(TestSettings&)> Getter;
    const Getter interval = [](TestSettings& s) { return std::to_string(s.GetCheckInterval()); };
    const Getter port = [](TestSettings& s) { return std::to_string(s.GetServerPort()); };
    const Getter server = [](TestSettings& s) { return Str(s.m_ServerHost); };
    const std::string folder = install.Path();
    // "sv=" plus 495 characters is the length the test expects in one read piece. The host must be
    // exactly these characters, and the rest, "pt=99", must then be parsed as a line of its own.
    const std::string longHost(495, 'x');
    const struct {
        const char* name;
        std::string ini;
        Getter get;
        // "tinter" is in minutes and is multiplied by 60, so 5 gives 300 and a product above
        // INT_MAX stays at INT_MAX. Numbers parse like atoi. A key must start the line and match
        // case exactly, with no blank before "=". The value runs from the first "=" to the line
        // end, with CR dropped.
        std::string expected;
    } cases[] = {
        { "minutes to seconds", "tinter=5\n", interval, "300" },
        { "huge interval saturates", "tinter=99999999\n", interval, std::to_string(INT_MAX) },
        { "negative minutes", "tinter=-2\n", interval, "-120" },
        { "letters give 0", "pt=abc\n", port, "0" },
        { "leading blanks and trailing text", "pt=  8080x\n", port, "8080" },
        { "sign", "pt=-12\n", port, "-12" },
        { "key with a leading blank", " pt=81\n", port, "80" },
        { "key in other case", "PT=81\n", port, "80" },
        { "blank before the equals sign", "pt =81\n", port, "80" },
        { "line without equals sign", "pt\n", port, "80" },
        { "later line wins", "sv=first.test\nsv=second.test\n", server, "second.test" },
        { "CRLF line", "sv=host.test\r\npt=81\r\n", server, "host.test" },
        { "last line without line feed", "sv=host.test", server, "host.test" },
        { "value keeps blanks and further equals signs", "sv= a=b \n", server, " a=b " },
        { "empty value", "sv=\n", server, "" },
        { "long line read in pieces", "sv=" + longHost + "pt=99\n", server, longHost },
        { "the rest of a long line is a line", "sv=" + longHost + "pt=99\n", port, "99" },
        { "main page", "main=start\n", [](TestSettings& s) { return std::string(s.GetMainPage()); },
          folder + "Data\\start.html" },
        { "body page", "body=b\n", [](TestSettings& s) { return std::string(s.GetBodyPage()); },
          folder + "Data\\b.html" },
        { "side page", "side=s\n", [](TestSettings& s) { return Str(s.m_SidePage); }, folder + "Data\\s.html" },
        { "top page", "top=t\n", [](TestSettings& s) { return Str(s.m_TopPage); }, folder + "Data\\t.html" },
        { "bottom page", "bottom=u\n", [](TestSettings& s) { return Str(s.m_BottomPage); },
          folder + "Data\\u.html" },
        { "wait picture", "wait=w.gif\n", [](TestSettings& s) { return Str(s.m_WaitPicture); }, folder + "w.gif" },
        { "redirect base", "redir=http://r.test/go?\n", [](TestSettings& s) { return Str(s.m_RedirectURL); },
          "http://r.test/go?" },
        { "image base", "getimage=http://i.test/i?\n", [](TestSettings& s) { return Str(s.m_ImageURL); },
          "http://i.test/i?" },
        { "backup server", "sv-bak=b.test\npt-bak=8081\n",
          [](TestSettings& s) { return Str(s.m_BackupServerHost) + ":" + std::to_string(s.m_nBackupServerPort); },
          "b.test:8081" },
        { "current server copies the first", "sv=a.test\npt=81\n",
          [](TestSettings& s) { return Str(s.m_CurServerHost) + ":" + std::to_string(s.m_nCurServerPort); },
          "a.test:81" },
        { "right menu", "rmenu=1\n", [](TestSettings& s) { return std::to_string(s.GetRMenu()); }, "1" },
        { "re-ask days", "ptinter=3\nverinter=9\n",
          [](TestSettings& s) { return std::to_string(s.GetPatchAskDays()) + "," + std::to_string(s.GetVersionAskDays()); },
          "3,9" },
        { "help URLs", "FAQ=f\ncontent=c\ntour=t\nfeedback=b\nverHP=h\n",
          [](TestSettings& s) {
              return Str(s.m_FAQURL) + Str(s.m_ContentsURL) + Str(s.m_TourURL) + Str(s.m_FeedbackURL) + Str(s.m_HomeURL);
          },
          "fctbh" },
    };
    // Velsor.ini is rewritten and the settings reloaded for each case, since the file is read only
    // while loading.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(install.File("Velsor.ini"), c.ini));
        auto settings = Load();
        EXPECT_EQ(c.expected, c.get(*settings));
    }
}

TEST_F(SettingsStore, DerivedPathsLongerThanMaxPathAreWhole)
{
    // The folder is 3 + 300 + 1 + 200 + 1 = 505 characters, about twice MAX_PATH. Every derived
    // path must still come out whole.
    const std::string folder = "C:\\" + std::string(300, 'p') + "\\" + std::string(200, 'q') + "\\";
    ASSERT_TRUE(SetProduct("SysPath", folder.c_str()));
    auto settings = Load();
    EXPECT_EQ(folder, settings->GetSysPath());
    EXPECT_EQ(folder + "Data\\index.html", settings->GetMainPage());
    EXPECT_EQ(folder + "Data\\bottom.html", Str(settings->m_BottomPage));
    EXPECT_EQ(folder + "db\\oindex\\", Str(settings->m_OIndexFolder));
    EXPECT_EQ(folder + "vlxupd.exe", settings->GetUpdaterPath());
}

TEST_F(SettingsStore, SysPathTooLongForTheLoadBufferIsAnInstallProblem)
{
    // The folder is 3 + 800 + 1 = 804 characters, which is more than loading reads, so SysPath
    // stays empty and loading records an installation problem.
    const std::string folder = "C:\\" + std::string(800, 'p') + "\\";
    ASSERT_TRUE(SetProduct("SysPath", folder.c_str()));
    auto settings = Load();
    // Told by the process's settings once they are in place, not by loading.
    EXPECT_EQ(0u, catcher.Count());
    // The problem is recorded on the loaded object, while the box waits for the process's own
    // settings.
    EXPECT_EQ(1, settings->GetInstallProblem());
    EXPECT_STREQ("", settings->GetSysPath());
}

TEST_F(SettingsStore, BrowserVersionFromItsFirstCharacter)
{
    static const struct {
        const char* value;  // NULL: no key
        int expected;
    } cases[] = { { NULL, 5 }, { "4.72.3110.0", 4 }, { "5.50.4134.0", 5 }, { "6.0.2900.2180", 5 }, { "", 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "no key");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kBrowserKey);
        if (c.value) {
            ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "Version", c.value));
        }
        EXPECT_EQ(c.expected, Load()->GetIEVersion());
    }
}

TEST_F(SettingsStore, ReadSettingFillsOrEmptiesTheDestination)
{
    // The two lengths straddle CSettings::SettingSize: 259 characters plus the terminator fit, and
    // 260 do not.
    const std::string fits(259, 'f');
    const std::string tooLong(260, 't');
    ASSERT_TRUE(SetProduct("barCLSID", "{clsid}"));
    ASSERT_TRUE(SetProduct("Fits", fits.c_str()));
    ASSERT_TRUE(SetProduct("TooLong", tooLong.c_str()));
    ASSERT_TRUE(RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, kProductKey, "Number", 0x31));
    auto settings = Load();
    static const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        { "BarCLSID", "{clsid}" }, { "Missing", "" }, { "Fits", fits }, { "TooLong", "" }, { "Number", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char dest[CSettings::SettingSize + 8];
        // Filled with a marker byte so that any write at or after SettingSize shows. The last byte
        // is zeroed so that std::string(dest) stops there.
        memset(dest, 0x5a, sizeof dest);
        dest[sizeof dest - 1] = '\0';
        settings->ReadSetting(c.name, dest);
        EXPECT_EQ(c.expected, std::string(dest));
        EXPECT_EQ(0x5a, dest[CSettings::SettingSize]) << "written past the destination";
    }

    // A null name, or a product key that is gone, leaves the destination untouched, unlike a
    // missing value, which empties it.
    char dest[CSettings::SettingSize] = "poison";
    settings->ReadSetting(NULL, dest);
    EXPECT_STREQ("poison", dest);
    RemoveProductKey();
    settings->ReadSetting("barCLSID", dest);
    EXPECT_STREQ("poison", dest);
}

TEST_F(SettingsStore, WriteSettingWritesTextsOnlyIntoAnExistingKey)
{
    auto settings = Load();
    settings->WriteSetting("LastVersion", "2.09");
    EXPECT_EQ("2.09", Product("LastVersion"));
    settings->WriteSetting("LastVersion", "");
    EXPECT_EQ("", Product("LastVersion"));
    settings->WriteSetting("LastVersion", NULL);
    settings->WriteSetting(NULL, "x");
    EXPECT_EQ("", Product("LastVersion"));

    RemoveProductKey();
    settings->WriteSetting("LastVersion", "2.10");
    // The key is not created again, so writes go only into a key that already exists.
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kProductKey));
}

TEST_F(SettingsStore, PatchSettingsAndPatchChange)
{
    ASSERT_TRUE(SetProduct("Patch", "1003"));
    auto settings = Load();
    // PatchChanged compares the stored "Patch" with the value held since loading. Here both are
    // "1003", so it reports 0.
    EXPECT_EQ(0, settings->PatchChanged());

    CString out("poison");
    // With 1 the function reads "Patch" and with 0 it reads "LastPatch". A missing value returns 0
    // and leaves the CString as it was.
    EXPECT_EQ(1, settings->ReadPatchSetting(out, 1));
    EXPECT_EQ("1003", Str(out));
    out = "poison";
    EXPECT_EQ(0, settings->ReadPatchSetting(out, 0));
    EXPECT_EQ("poison", Str(out));
    ASSERT_TRUE(SetProduct("LastPatch", "1009"));
    EXPECT_EQ(1, settings->ReadPatchSetting(out, 0));
    EXPECT_EQ("1009", Str(out));

    ASSERT_TRUE(SetProduct("Patch", "1004"));
    EXPECT_EQ(1, settings->PatchChanged());
    // The comparison is done on the text, so "01003" counts as a change even though it is the same
    // number.
    ASSERT_TRUE(SetProduct("Patch", "01003"));
    EXPECT_EQ(1, settings->PatchChanged());
    DeleteProduct("Patch");
    EXPECT_EQ(0, settings->PatchChanged());
    RemoveProductKey();
    // A missing value or a missing key both count as no change.
    EXPECT_EQ(0, settings->PatchChanged());
}

TEST_F(SettingsStore, AutoUpdateIsStoredOnlyWhenWritten)
{
    auto settings = Load();
    settings->SetAutoUpdate(1);
    EXPECT_EQ(1, settings->GetAutoUpdate());
    EXPECT_EQ("Yes", Product("Auto"));
    settings->SetAutoUpdate(0);
    EXPECT_EQ(0, settings->GetAutoUpdate());
    EXPECT_EQ("No", Product("Auto"));

    RemoveProductKey();
    settings->SetAutoUpdate(1);
    // Unlike SetToolbar and SetMode, the value in memory changes only when the write succeeds, so
    // without the key it stays 0.
    EXPECT_EQ(0, settings->GetAutoUpdate());
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kProductKey));
}

TEST_F(SettingsStore, MemorySettersTouchNoRegistry)
{
    auto settings = Load();
    // An arbitrary non-null value, only stored and compared and never used as a window.
    HWND window = reinterpret_cast<HWND>(0x1234);
    settings->SetBarWindow(window);
    settings->SetImageURL("http://i.test/?");
    settings->SetRedirectURL("http://r.test/?");
    EXPECT_EQ(window, settings->GetBarWindow());
    EXPECT_EQ("http://i.test/?", Str(settings->m_ImageURL));
    EXPECT_EQ("http://r.test/?", Str(settings->m_RedirectURL));
    settings->SetBarWindow(NULL);
    EXPECT_EQ(nullptr, settings->GetBarWindow());
    // The URL setters change memory only; no "ImageURL" value appears in the product key.
    EXPECT_EQ("<missing>", Product("ImageURL"));
}

TEST_F(SettingsStore, ProcessSettingsAreMadeOnceFromTheRegistry)
{
    // Each test runs in a process of its own: this is the first call.
    CSettings* settings = CSettings::Instance();
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(settings, CSettings::Instance());
    // Built from the sandboxed registry, so SysPath is the test's installation folder, and that
    // installation is sound, so no box appears.
    EXPECT_EQ(install.Path(), settings->GetSysPath());
    EXPECT_EQ(0u, catcher.Count());
}

// The library frees the settings it made when it is unloaded, never ones a
// caller put in their place, nor its own once handed to such a caller.
TEST_F(SettingsStore, FreeInstanceFreesOnlyTheSettingsTheLibraryMade)
{
    ASSERT_NE(nullptr, CSettings::Instance());
    // FreeInstance deletes the object the library built and clears the pointer, so ReplaceInstance
    // finds null.
    CSettings::FreeInstance();
    EXPECT_EQ(nullptr, TestSettings::ReplaceInstance(NULL)) << "freed and forgotten";

    // A caller's settings stay.
    auto own = Load();
    // ReplaceInstance returns the pointer it replaces; settings placed by a caller stay owned by
    // that caller.
    TestSettings::ReplaceInstance(own.get());
    CSettings::FreeInstance();
    EXPECT_EQ(own.get(), TestSettings::ReplaceInstance(NULL));

    // The library's own, once handed to a caller, are the caller's.
    CSettings* made = CSettings::Instance();
    std::unique_ptr<CSettings> handedOver(TestSettings::ReplaceInstance(NULL));
    ASSERT_EQ(made, handedOver.get());
    TestSettings::ReplaceInstance(made);
    CSettings::FreeInstance();
    EXPECT_EQ(made, TestSettings::ReplaceInstance(NULL));
}

namespace {

// One of the threads that ask for the process's settings at once.
struct SettingsAsker {
    HANDLE start;
    // The pointer this thread received from CSettings::Instance, compared afterwards with every
    // other thread's.
    CSettings* seen;
};

DWORD WINAPI AskForSettings(LPVOID argument)
{
    SettingsAsker* asker = static_cast<SettingsAsker*>(argument);
    // All threads block on the same event, so their calls to Instance start as close together as
    // possible.
    WaitForSingleObject(asker->start, 10000);
    asker->seen = CSettings::Instance();
    return 0;
}

}  // namespace

TEST_F(SettingsStore, ThreadsRacingForTheProcessSettingsGetOneObject)
{
    // Each test runs in a process of its own: nobody has made them yet.
    const int kThreads = 8;
    // Manual reset (TRUE), so a single SetEvent releases every waiting thread and not just one.
    KernelHandle start(CreateEventA(NULL, TRUE, FALSE, NULL));
    ASSERT_TRUE(start);
    SettingsAsker askers[kThreads];
    KernelHandle threads[kThreads];
    HANDLE waits[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        askers[i] = { start.Get(), nullptr };
        threads[i].Attach(CreateThread(NULL, 0, AskForSettings, &askers[i], 0, NULL));
        ASSERT_TRUE(threads[i]);
        waits[i] = threads[i].Get();
    }
    SetEvent(start.Get());
    // The results are read only after all eight threads have finished, within ten seconds.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(kThreads, waits, TRUE, 10000));
    CSettings* settings = CSettings::Instance();
    ASSERT_NE(nullptr, settings);
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE("thread " + std::to_string(i));
        // Every thread must have received the same object that a later call returns, so only one
        // object was ever built.
        EXPECT_EQ(settings, askers[i].seen);
    }
    EXPECT_EQ(install.Path(), settings->GetSysPath());
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(SettingsStore, OtherSettingsCanStandInForTheProcessSettings)
{
    auto own = Load();
    // Null is returned because no settings were installed before. From here on, Instance returns
    // the substitute.
    EXPECT_EQ(nullptr, TestSettings::ReplaceInstance(own.get()));
    EXPECT_EQ(own.get(), CSettings::Instance());
    EXPECT_EQ(own.get(), TestSettings::ReplaceInstance(NULL));
    // Afterwards the process makes its own again, from the registry.
    ASSERT_TRUE(SetProduct("SysPath", "C:\\elsewhere\\"));
    CSettings* made = CSettings::Instance();
    ASSERT_NE(nullptr, made);
    EXPECT_NE(own.get(), made);
    EXPECT_STREQ("C:\\elsewhere\\", made->GetSysPath());
}

namespace {

// One of the threads that record the server that answered, over and over.
struct ServerRecorder {
    HANDLE start;
    CSettings* settings;
    const char* host;
    // Each recorder writes a distinct host and port pair, so a host paired with the other thread's
    // port can be detected.
    int port;
};

DWORD WINAPI RecordServerRepeatedly(LPVOID argument)
{
    ServerRecorder* recorder = static_cast<ServerRecorder*>(argument);
    WaitForSingleObject(recorder->start, 10000);
    // Built once outside the loop, so every iteration exercises only SetCurrentServer.
    const CString host(recorder->host);
    // 20000 calls per thread make overlapping calls from the two threads likely.
    for (int i = 0; i < 20000; ++i)
        recorder->settings->SetCurrentServer(host, recorder->port);
    return 0;
}

}  // namespace

TEST_F(SettingsStore, ChecksEndingAtOnceRecordOneWholeServer)
{
    // Unserialised, two assignments of the host meet and free one buffer
    // twice, or leave one server's host with the other's port.
    CSettings* settings = CSettings::Instance();
    ASSERT_NE(nullptr, settings);
    KernelHandle start(CreateEventA(NULL, TRUE, FALSE, NULL));
    ASSERT_TRUE(start);
    ServerRecorder recorders[] = {
        { start.Get(), settings, "main.velsor.example", 8080 },
        { start.Get(), settings, "backup-server-with-a-longer-name.velsor.example", 9090 },
    };
    KernelHandle threads[2];
    HANDLE waits[2];
    for (int i = 0; i < 2; ++i) {
        threads[i].Attach(CreateThread(NULL, 0, RecordServerRepeatedly, &recorders[i], 0, NULL));
        ASSERT_TRUE(threads[i]);
        waits[i] = threads[i].Get();
    }
    SetEvent(start.Get());
    // Up to 60 seconds for both threads to finish all their calls.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, waits, TRUE, 60000));
    const std::string host = Str(settings->m_CurServerHost);
    const bool first = host == recorders[0].host && settings->m_nCurServerPort == recorders[0].port;
    const bool second = host == recorders[1].host && settings->m_nCurServerPort == recorders[1].port;
    // The final state must be one recorder's host together with that same recorder's port.
    EXPECT_TRUE(first || second) << host << ":" << settings->m_nCurServerPort;
}
