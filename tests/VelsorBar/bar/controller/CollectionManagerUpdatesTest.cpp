// Update checks and patch installation by the view controller, against the
// loopback server, the product key and a stand-in updater program: what each
// check answer leads to, when checks start, and the whole patch cycle.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "com/ServerObjectCount.h"
#include "controller/CollectionManager.h"
#include "install/InstallFolder.h"
#include "net/LoopbackServer.h"
#include "net/MutexInOtherProcess.h"
#include "net/PatchDownloadThread.h"
#include "net/PeImageBytes.h"
#include "net/RequestInFlight.h"
#include "net/UpdateCheckThread.h"
#include "net/ShortRequestLimits.h"
#include "net/UpdatesMutexTurn.h"
#include "process/Environment.h"
#include "record/RecordFile.h"
#include "system/TestFiles.h"
#include "threads/CommandWindow.h"
#include "threads/MessageLog.h"
#include "threads/ThreadWindow.h"
#include "kit/UniqueHandle.h"

namespace {

const DWORD kPatienceMs = 10000;
const long kDay = 86400;

// A registry value to arrange: NULL leaves it missing.
void Arrange(const char* name, const char* value)
{
    RegistrySandbox::DeleteValue(HKEY_LOCAL_MACHINE, "Software\\Velsor-Com\\Velsor", name);
    if (value)
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Velsor-Com\\Velsor", name, value);
}

std::string Or(const char* text, const char* fallback)
{
    return text ? text : fallback;
}

// What a test saw of message boxes and dialogs: their texts, or the caption
// of a dialog, joined by "|".
std::string Shown(const MsgBoxCatcher& catcher)
{
    std::string shown;
    for (const CaughtBox& box : catcher.Boxes()) {
        if (!shown.empty())
            shown += "|";
        shown += box.isMessageBox ? box.text : "[" + box.caption + "]";
    }
    return shown;
}

// Copies the files and folders below from (a folder ending in a backslash)
// into to, which is made.
void CopyTree(const std::string& from, const std::string& to)
{
    CreateDirectoryA(to.c_str(), NULL);
    for (const std::string& name : FolderEntries(from)) {
        if (name.back() == '\\')
            CopyTree(from + name, to + name);
        else
            CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
    }
}

}  // namespace

class UpdatesTest : public InstallFixture {
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        Arrange("Version", "2.08");
        Arrange("Patch", "1000");
        Arrange("LastVersion", "2.08");
        Arrange("LastPatch", "1001");
        PointAt(server);
    }

    // Check and patch requests go to this server; the backup refuses.
    void PointAt(const LoopbackServer& target)
    {
        settings->m_ServerHost = target.Host();
        settings->m_nServerPort = target.Port();
        settings->m_BackupServerHost = "127.0.0.1";
        settings->m_nBackupServerPort = LoopbackServer::RefusedPort();
    }

    void PointAtNobody()
    {
        settings->m_ServerHost = "127.0.0.1";
        settings->m_nServerPort = LoopbackServer::RefusedPort();
        settings->m_nBackupServerPort = settings->m_nServerPort;
    }

    // Checks go to target, which answers with the fields after an accepting
    // "Velsor_id" unless they bring their own; NULL fields: to nobody.
    void Answer(LoopbackServer& target, const char* fields)
    {
        if (!fields) {
            PointAtNobody();
            return;
        }
        const bool ownId = strncmp(fields, "Velsor_id", 9) == 0;
        target.Script(ScriptedReply::Body(ownId ? fields : std::string("Velsor_id: 0\n") + fields));
        PointAt(target);
    }

    // "Update" as a number of days ago.
    void UpdateDaysAgo(long days)
    {
        updateTime = std::to_string(static_cast<long>(time(NULL)) - days * kDay - 60);
        Arrange("Update", updateTime.c_str());
    }
    bool UpdateWritten() { return Product("Update") != updateTime; }

    std::string Product(const char* name)
    {
        std::string value;
        if (!RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, kProductKey, name, &value))
            return "<missing>";
        return value;
    }

    // A check as the bar runs it: started, its completion pumped and handed
    // to the controller. The completion's command must match.
    int Check(CCollectionManager& manager, bool manual)
    {
        const int started = manual ? manager.StartUpdateCheck(0) : manager.StartUpdateCheckNow(kClient);
        EXPECT_EQ(1, started);
        MSG msg = {};
        if (!started || !owner.WaitCommand(kPatienceMs, &msg)) {
            ADD_FAILURE() << "no completion";
            return -99;
        }
        EXPECT_EQ(manual ? 277u : 255u, msg.wParam);
        const int status = static_cast<int>(msg.lParam);
        return manual ? manager.OnManualCheckDone(status) : manager.OnUpdateCheckDone(status);
    }

    LoopbackServer server;
    CommandWindow owner;
    std::string updateTime;
};

TEST_F(UpdatesTest, AutomaticCheckDecisions)
{
    const struct {
        const char* name;
        const char* reply;  // NULL: no server answers
        const char* lastVersion;
        const char* lastPatch;
        long updateDays;  // "Update" this many days ago
        int result;
        const char* lastVersionAfter;
        bool updateWritten;
        const char* shown;
    } cases[] = {
        { "newer version, not announced yet", "Vvid: 2.09@1002", "2.08", "1001", 0, 1, "2.09", true, "" },
        { "newer version announced, days not passed: patch pending", "Vvid: 2.09@1002", "2.09", "1001", 0, 2, "2.09",
          false, "" },
        { "newer version announced, version days passed", "Vvid: 2.09@1002", "2.09", "1001", 8, 1, "2.09", true, "" },
        { "newer version announced, no patch: Update kept", "Vvid: 2.09@1000", "2.09", "1001", 0, 0, "2.09", false,
          "" },
        { "2.0800 is not newer than 2.08", "Vvid: 2.0800@1002", "2.08", "1001", 0, 2, "2.08", false, "" },
        { "empty LastVersion announces nothing", "Vvid: 2.09@1002", "", "1001", 0, 2, "", false, "" },
        { "missing LastVersion announces nothing", "Vvid: 2.09@1002", NULL, "1001", 0, 2, "<missing>", false, "" },
        { "patch offered before, patch days not passed", "Vvid: 2.08@1002", "2.08", "1002", 0, 0, "2.08", false, "" },
        { "patch offered before, patch days passed", "Vvid: 2.08@1002", "2.08", "1002", 2, 2, "2.08", false, "" },
        { "server patch below the last offered", "Vvid: 2.08@1002", "2.08", "1005", 0, 0, "2.08", true, "" },
        { "no LastPatch: never scheduled", "Vvid: 2.08@1002", "2.08", NULL, 0, 0, "2.08", true, "" },
        { "server patch not above Patch", "Vvid: 2.08@1000", "2.08", "1001", 0, 0, "2.08", true, "" },
        { "Vvid without a patch keeps LastPatch", "Vvid: 2.08", "2.08", "1001", 0, 0, "2.08", false, "" },
        { "no version in the reply", "Visrv: img.test@8080", "2.08", "1001", 0, 0, "2.08", true, "" },
        { "refused client", "Velsor_id: 1\nVvid: 2.09@1002", "2.08", "1001", 0, 0, "2.08", true, "" },
        { "no server", NULL, "2.08", "1001", 0, 0, "2.08", true, "Could not login to server." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange("LastVersion", c.lastVersion);
        Arrange("LastPatch", c.lastPatch);
        UpdateDaysAgo(c.updateDays);
        LoopbackServer own;
        Answer(own, c.reply);
        catcher.Clear();

        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        EXPECT_EQ(c.result, Check(manager, false));
        EXPECT_EQ(c.lastVersionAfter, Product("LastVersion"));
        EXPECT_EQ(c.updateWritten, UpdateWritten()) << Product("Update");
        EXPECT_EQ(c.shown, Shown(catcher));
        for (const CaughtBox& box : catcher.Boxes()) {
            EXPECT_EQ("Notice", box.caption);
            EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), box.icon);
            EXPECT_EQ(owner.Window(), box.owner);
        }
        EXPECT_EQ(1, manager.GetCheckCount());
        // Nothing of this is written by the automatic check itself.
        EXPECT_EQ("1000", Product("Patch"));
        EXPECT_EQ(Or(c.lastPatch, "<missing>"), Product("LastPatch"));
    }
}

TEST_F(UpdatesTest, AutomaticCheckTakesTheServersOfTheReply)
{
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVisrv: img.test@8080\nVrsrv: go.test@81\n"));
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());
    EXPECT_EQ(0, Check(manager, false));
    EXPECT_STREQ("http://img.test:8080/srv/i?", settings->m_ImageURL.Text());
    EXPECT_STREQ("http://go.test:81/srv/r?", settings->m_RedirectURL.Text());
    // The next check reports the count of those before it.
    EXPECT_EQ(0, Check(manager, false));
    ASSERT_EQ(2u, server.Requests().size());
    EXPECT_EQ("GET /srv/c?i=C7&t=0&v=2.08&s=0 HTTP/1.0", server.Requests()[0].requestLine);
    EXPECT_EQ("GET /srv/c?i=C7&t=1&v=2.08&s=0 HTTP/1.0", server.Requests()[1].requestLine);
}

TEST_F(UpdatesTest, ManualCheckDecisions)
{
    // Some rows make a patch job.
    UpdatesMutexTurn turn;
    ASSERT_TRUE(turn.Ok());
    const char* const kPrompt = "[Velsor Engines update]";
    const struct {
        const char* name;
        const char* reply;  // NULL: no server answers
        const char* version;
        const char* patch;
        const char* lastPatch;
        int result;
        const char* lastVersionAfter;
        const char* lastPatchAfter;
        bool updateWritten;
        const char* shown;
    } cases[] = {
        { "no server", NULL, "2.08", "1000", "1001", 0, "2.08", "1001", false, "Could not login to server." },
        { "refused client", "Velsor_id: 1\nVvid: 2.09@1002", "2.08", "1000", "1001", 0, "2.08", "1001", false, "" },
        { "newer version", "Vvid: 2.09@1002", "2.08", "1000", "1001", -1, "2.09", "1001", true, "" },
        { "2.0800 differs from 2.08", "Vvid: 2.0800@1002", "2.08", "1000", "1001", -1, "2.0800", "1001", true, "" },
        { "an older version is announced too", "Vvid: 2.07@1002", "2.08", "1000", "1001", -1, "2.07", "1001", true,
          "" },
        // The patch download starts behind the prompt, which is refused here.
        { "newer patch", "Vvid: 2.08@1002", "2.08", "1000", "1001", 0, "2.08", "1002", true, kPrompt },
        { "newer patch without LastPatch", "Vvid: 2.08@1002", "2.08", "1000", NULL, 0, "2.08", "1002", true, kPrompt },
        { "newer patch, no Version", "Vvid: 2.09@1002", NULL, "1000", "1001", 0, "2.08", "1002", true, kPrompt },
        { "patch not above Patch", "Vvid: 2.08@1000", "2.08", "1000", "1001", 1, "2.08", "1001", true,
          "You are currently using the latest Velsor version." },
        { "no Patch", "Vvid: 2.08@1002", "2.08", NULL, "1001", 1, "2.08", "1001", true,
          "You are currently using the latest Velsor version." },
        { "no version in the reply", "Visrv: img.test@8080", "2.08", "1000", "1001", 1, "2.08", "1001", true,
          "You are currently using the latest Velsor version." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange("Version", c.version);
        Arrange("Patch", c.patch);
        Arrange("LastVersion", "2.08");
        Arrange("LastPatch", c.lastPatch);
        UpdateDaysAgo(0);
        LoopbackServer own;
        Answer(own, c.reply);
        catcher.Clear();

        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        EXPECT_EQ(c.result, Check(manager, true));
        EXPECT_EQ(c.lastVersionAfter, Product("LastVersion"));
        EXPECT_EQ(c.lastPatchAfter, Product("LastPatch"));
        EXPECT_EQ(c.updateWritten, UpdateWritten()) << Product("Update");
        EXPECT_EQ(c.shown, Shown(catcher));
        if (!catcher.Boxes().empty() && catcher.Boxes()[0].isMessageBox) {
            // "Could not login" warns; "the latest version" only tells.
            EXPECT_EQ("Notice", catcher.Boxes()[0].caption);
            EXPECT_EQ("OK", catcher.Boxes()[0].buttons);
            EXPECT_EQ(c.reply ? 0u : static_cast<UINT>(MB_ICONWARNING), catcher.Boxes()[0].icon);
            EXPECT_EQ(owner.Window(), catcher.Boxes()[0].owner);
        }
        // Only an accepted check counts.
        const bool accepted = c.reply && strncmp(c.reply, "Velsor_id", 9) != 0;
        EXPECT_EQ(accepted ? 1 : 0, manager.GetCheckCount());
        // The check's request alone: a refused prompt starts no download.
        EXPECT_EQ(c.reply ? 1u : 0u, own.Requests().size());
    }
}

TEST_F(UpdatesTest, AutomaticChecksWaitForTheInterval)
{
    server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
    HANDLE gate = CreateEventA(NULL, TRUE, FALSE, NULL);
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());

    // Just started: the interval has not passed.
    EXPECT_EQ(0, manager.StartUpdateCheck(1));
    EXPECT_FALSE(server.WaitForRequests(1, 200));

    // A manual check always starts...
    EXPECT_EQ(1, Check(manager, true));
    // ...and an automatic one once the interval has passed.
    settings->m_nCheckInterval = -1;
    EXPECT_EQ(1, manager.StartUpdateCheck(1));
    MSG msg = {};
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(255u, msg.wParam);
    EXPECT_EQ(0, manager.OnUpdateCheckDone(static_cast<int>(msg.lParam)));
    // The result starts the interval afresh.
    settings->m_nCheckInterval = 3600;
    EXPECT_EQ(0, manager.StartUpdateCheck(1));

    // While a job is held nothing else starts; the manual check asked
    // meanwhile starts once the job has been handled.
    LoopbackServer slow;
    slow.Script(ScriptedReply::Body("Velsor_id: 0\n").HeldBy(gate));
    PointAt(slow);
    EXPECT_EQ(1, manager.StartUpdateCheckNow(kClient));
    EXPECT_EQ(0, manager.StartUpdateCheck(0));
    EXPECT_EQ(0, manager.StartUpdateCheckNow(kClient));
    EXPECT_EQ(0, manager.StartPatchDownload(1));
    settings->m_nCheckInterval = -1;
    EXPECT_EQ(0, manager.StartUpdateCheck(1));
    SetEvent(gate);
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(255u, msg.wParam);
    EXPECT_EQ(0, manager.OnUpdateCheckDone(static_cast<int>(msg.lParam)));
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(277u, msg.wParam);
    EXPECT_EQ(1, manager.OnManualCheckDone(static_cast<int>(msg.lParam)));
    // Handled once: a second completion finds no job.
    EXPECT_EQ(0, manager.OnUpdateCheckDone(1));
    EXPECT_EQ(0, manager.OnManualCheckDone(1));
    EXPECT_EQ(0, manager.OnPatchDownloaded(1, NULL));
    EXPECT_EQ(2u, server.Requests().size());
    EXPECT_EQ(2u, slow.Requests().size());
    CloseHandle(gate);
}

// "Check for Updates" while an automatic check waits for a slow server is
// answered when that check is done, once however often it was asked.
TEST_F(UpdatesTest, ManualCheckAskedDuringAnAutomaticOneIsAnswered)
{
    KernelHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL));
    server.Script(ScriptedReply::Body("Velsor_id: 0\n").HeldBy(gate.Get()));
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1000\n"));
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());
    ASSERT_EQ(1, manager.StartUpdateCheckNow(kClient));
    ASSERT_TRUE(server.WaitForRequests(1, kPatienceMs));
    EXPECT_EQ(0, manager.StartUpdateCheck(0));
    EXPECT_EQ(0, manager.StartUpdateCheck(0));
    EXPECT_EQ("", Shown(catcher));

    SetEvent(gate.Get());
    MSG msg = {};
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(255u, msg.wParam);
    EXPECT_EQ(0, manager.OnUpdateCheckDone(static_cast<int>(msg.lParam)));
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg)) << "the manual check was dropped";
    EXPECT_EQ(277u, msg.wParam);
    EXPECT_EQ(1, manager.OnManualCheckDone(static_cast<int>(msg.lParam)));
    EXPECT_EQ("You are currently using the latest Velsor version.", Shown(catcher));
    ASSERT_EQ(2u, server.Requests().size());
    EXPECT_EQ("GET /srv/c?i=C7&t=1&v=2.08&s=0 HTTP/1.0", server.Requests()[1].requestLine);
    // Answered once.
    EXPECT_FALSE(owner.WaitCommand(300, &msg)) << "another completion: " << msg.wParam;
    EXPECT_EQ(nullptr, manager.GetWorker());
}

TEST_F(UpdatesTest, ControllerClosedWhileItsCheckWaits)
{
    HANDLE gate = CreateEventA(NULL, TRUE, FALSE, NULL);
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.09@1002\n").HeldBy(gate));
    const LONG baseline = ServerObjectCount.Value();
    {
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        EXPECT_EQ(1, manager.StartUpdateCheckNow(kClient));
        ASSERT_TRUE(server.WaitForRequests(1, kPatienceMs));
    }
    owner.Close();
    // The module stays while the left job's thread (and its request's) runs.
    EXPECT_LT(baseline, ServerObjectCount.Value());
    SetEvent(gate);
    // The job's thread ends on its own, once it has deleted the job.
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return ServerObjectCount.Value() == baseline; }));
    EXPECT_EQ(server.Port(), settings->m_nCurServerPort);
    CloseHandle(gate);
}

// A server that trickles its headers keeps a request busy past its limit
// (each byte restarts the wait for the next). The check is answered in time
// all the same, and the requests it leaves behind are a few: once that
// server has its share in flight, later checks of it fail at once, however
// often the user asks. They end once the server lets go.
TEST_F(UpdatesTest, ServerTricklingItsHeadersKeepsAFewRequestsBehind)
{
    const DWORD kTotalMs = 1500;
    const DWORD kMarginMs = 1500;
    ShortRequestLimits limits(1000, kTotalMs);
    const LONG baseline = ServerObjectCount.Value();
    {
        LoopbackServer trickling;
        ScriptedReply reply = ScriptedReply::Body("Velsor_id: 0\n").HeadersInPieces(1, 300);
        // Headers that last over a minute at that pace.
        reply.headers = { "X-Padding: " + std::string(300, 'p') };
        trickling.Script(reply);
        PointAt(trickling);
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE("check " + std::to_string(i));
            catcher.Clear();
            const DWORD start = GetTickCount();
            EXPECT_EQ(0, Check(manager, true));
            EXPECT_LT(GetTickCount() - start, kTotalMs + kMarginMs);
            EXPECT_EQ("Could not login to server.", Shown(catcher));
        }
        EXPECT_EQ(static_cast<size_t>(RequestInFlight::MaxPerServer), trickling.Requests().size());
        EXPECT_EQ(static_cast<size_t>(RequestInFlight::MaxPerServer), trickling.OpenConnections());
        EXPECT_EQ(baseline + RequestInFlight::MaxPerServer, ServerObjectCount.Value());
    }
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return ServerObjectCount.Value() == baseline; }));
}

// Each server has its share of a check: the configured server's request
// ends by half of the check's limit whatever that server does (trickles its
// headers, holds its answer back, refuses the connection), and the backup
// server is asked within the rest. When the backup answers, the check
// succeeds; either way it is done within its limit.
TEST_F(UpdatesTest, EachServerHasItsShareOfTheCheck)
{
    // No wait of its own ends the configured server's request before its
    // share does.
    const DWORD kTotalMs = 2400;
    ShortRequestLimits limits(kTotalMs, kTotalMs);
    enum Configured { kTrickling, kSilent, kRefusing };
    const char* const kNoLogin = "Could not login to server.";
    const struct {
        const char* name;
        Configured configured;
        bool backupUp;
        int result;
        const char* shown;
    } cases[] = {
        { "trickling, backup up", kTrickling, true, 1, "" },
        { "trickling, backup down", kTrickling, false, 0, kNoLogin },
        { "silent, backup up", kSilent, true, 1, "" },
        { "silent, backup down", kSilent, false, 0, kNoLogin },
        { "refusing, backup up", kRefusing, true, 1, "" },
        { "refusing, backup down", kRefusing, false, 0, kNoLogin },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange("LastVersion", "2.08");
        LoopbackServer configured;
        LoopbackServer backup;
        KernelHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL));
        if (c.configured == kTrickling)
            configured.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.09@1002\n").TricklingHeadersFor(60000));
        else
            configured.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.09@1002\n").HeldBy(gate.Get()));
        // Down: the backup takes the request and closes without a word.
        backup.Script(c.backupUp ? ScriptedReply::Body("Velsor_id: 0\nVvid: 2.09@1002\n") : ScriptedReply::Silence());
        settings->m_ServerHost = "127.0.0.1";
        settings->m_nServerPort = c.configured == kRefusing ? LoopbackServer::RefusedPort() : configured.Port();
        settings->m_BackupServerHost = backup.Host();
        settings->m_nBackupServerPort = backup.Port();
        settings->m_nCurServerPort = 1;
        catcher.Clear();

        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        const DWORD start = GetTickCount();
        EXPECT_EQ(c.result, Check(manager, false));
        const DWORD spent = GetTickCount() - start;
        printf("[ share    ] %s: %lu ms of %lu\n", c.name, static_cast<unsigned long>(spent),
               static_cast<unsigned long>(kTotalMs));
        EXPECT_LT(spent, kTotalMs);
        EXPECT_EQ(c.shown, Shown(catcher));
        EXPECT_EQ(c.configured == kRefusing ? 0u : 1u, configured.Requests().size());
        EXPECT_EQ(1u, backup.Requests().size());
        EXPECT_EQ(c.backupUp ? backup.Port() : 1, settings->m_nCurServerPort);
        EXPECT_EQ(c.backupUp ? "2.09" : "2.08", Product("LastVersion"));
    }
}

// The patch cycle in an installation folder with a blank in its path, with
// the stand-in updater served as the patch.
class PatchCycleTest : public UpdatesTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(turn.Ok());
        UpdatesTest::SetUp();
        folder = spaced.File("Program Files\\Velsor\\");
        CreateDirectoryA(spaced.File("Program Files").c_str(), NULL);
        CopyTree(install.SysPath(), folder);
        SetProduct("SysPath", folder.c_str());
        LoadSettings();
        PointAt(server);

        ASSERT_TRUE(ReadFileBytes(BinPath("velsor_fake_updater.exe"), &updaterBytes));
        newEngines.WriteEngines({ { { "url", "search.quarn.example/find" },
                                    { "q", "q" },
                                    { "name", "Quarn" },
                                    { "root", "1" },
                                    { "rtURL", "http://search.quarn.example/find?q=" } } });
        barMutexName = "velsor-test-bar-" + std::to_string(GetCurrentProcessId());
        barMutex = CreateMutexA(NULL, FALSE, barMutexName.c_str());
    }
    void TearDown() override
    {
        CloseHandle(barMutex);
        UpdatesTest::TearDown();
    }

    // The environment the updater inherits: its record, the engine file it
    // installs, the mutex it probes and its exit code.
    EnvironmentList UpdaterEnvironment(int exitCode)
    {
        return { { "VELSOR_UPDATER_RECORD", record.File("updater.txt") },
                 { "VELSOR_UPDATER_ENGINES", newEngines.File("engines.cfg") },
                 { "VELSOR_UPDATER_MUTEX", barMutexName },
                 { "VELSOR_UPDATER_EXIT", std::to_string(exitCode) } };
    }

    // An automatic check that finds patch 1002, and the download it leads
    // to, answered with patch.
    void CheckAndDownload(CCollectionManager& manager, int manual, const ScriptedReply& patch)
    {
        server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1002\n"));
        server.Script(patch);
        ASSERT_EQ(2, Check(manager, false));
        EXPECT_EQ(1, manager.StartPatchDownload(manual));
    }

    // Pumps the 266 the download posted, with the download's status, and
    // hands it to the controller.
    int Downloaded(CCollectionManager& manager, int status = 1)
    {
        MSG msg = {};
        if (!owner.WaitCommand(kPatienceMs, &msg)) {
            ADD_FAILURE() << "no 266";
            return -99;
        }
        EXPECT_EQ(266u, msg.wParam);
        EXPECT_EQ(status, msg.lParam);
        return manager.OnPatchDownloaded(static_cast<int>(msg.lParam), barMutex);
    }

    std::vector<RecordEntry> Runs() { return EntriesOf(ReadRecord(record.File("updater.txt")), "run"); }

    // The installation's engine file back in the folder, as before a patch,
    // for the next round.
    void PutEnginesBack()
    {
        std::string engines;
        ASSERT_TRUE(ReadFileBytes(install.File("engines.cfg"), &engines));
        ASSERT_TRUE(WriteFileBytes(folder + "engines.cfg", engines));
    }

    bool Knows(CCollectionManager& manager, const char* url)
    {
        int index = -1;
        return manager.FindEngineForURL(url, index) != 0;
    }

    UpdatesMutexTurn turn;
    TempDir spaced;
    std::string folder;
    std::string updaterBytes;
    InstallFolder newEngines;
    TempDir record;
    std::string barMutexName;
    HANDLE barMutex = NULL;
};

TEST_F(PatchCycleTest, PromptAnsweredDownloadRunAndEnginesReloaded)
{
    for (bool manual : { false, true }) {
        SCOPED_TRACE(manual ? "manual" : "automatic, Auto off");
        Arrange("Patch", "1000");
        Arrange("LastPatch", "1001");
        DeleteFileA(record.File("updater.txt").c_str());
        catcher.Clear();
        catcher.SetDialogHandler([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
        ScopedEnvironment environment(UpdaterEnvironment(0));
        LoadSettings();
        PointAt(server);
        const size_t before = server.Requests().size();

        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        EXPECT_FALSE(Knows(manager, "http://search.quarn.example/find?q=tulips"));
        CheckAndDownload(manager, manual ? 1 : 0, ScriptedReply::Body(updaterBytes));
        // The prompt, then the progress of the download.
        EXPECT_EQ("[Velsor Engines update]|[Updating Search Engines]", Shown(catcher));
        ASSERT_TRUE(server.WaitForRequests(before + 2, kPatienceMs));
        ASSERT_EQ(before + 2, server.Requests().size());
        EXPECT_EQ("GET /srv/e?i=C7&v=2.08&l=1000 HTTP/1.0", server.Requests()[before + 1].requestLine);

        EXPECT_EQ(1, Downloaded(manager));
        const std::vector<RecordEntry> runs = Runs();
        ASSERT_EQ(1u, runs.size());
        EXPECT_EQ("\"" + folder + "vlxupd.exe\" /auto .", runs[0].Get("commandLine"));
        EXPECT_EQ("3", runs[0].Get("argc"));
        EXPECT_EQ("/auto", runs[0].Get("arg1"));
        EXPECT_EQ(".", runs[0].Get("arg2"));
        EXPECT_EQ(folder.substr(0, folder.size() - 1), runs[0].Get("folder"));
        EXPECT_EQ("held", runs[0].Get("mutex"));
        EXPECT_EQ("written", runs[0].Get("engines"));
        EXPECT_EQ("1002", Product("Patch"));
        EXPECT_EQ("1002", Product("LastPatch"));
        EXPECT_FALSE(FileExists(folder + "vlxupd.exe"));
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(barMutex, 0));
        ReleaseMutex(barMutex);

        manager.ReloadEnginesAfterPatch();
        EXPECT_TRUE(Knows(manager, "http://search.quarn.example/find?q=tulips"));
        PutEnginesBack();
    }
}

TEST_F(PatchCycleTest, AutomaticWithAutoOnAsksNothing)
{
    Arrange("Auto", "Yes");
    LoadSettings();
    PointAt(server);
    ScopedEnvironment environment(UpdaterEnvironment(0));
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());
    CheckAndDownload(manager, 0, ScriptedReply::Body(updaterBytes));
    EXPECT_EQ("[Updating Search Engines]", Shown(catcher));
    EXPECT_EQ(1, Downloaded(manager));
    EXPECT_EQ(1u, Runs().size());
    EXPECT_EQ("1002", Product("Patch"));
}

TEST_F(PatchCycleTest, ReloadWaitsForANewPatch)
{
    CCollectionManager manager;
    ASSERT_TRUE(CopyFileA(newEngines.File("engines.cfg").c_str(), (folder + "engines.cfg").c_str(), FALSE));
    manager.ReloadEnginesAfterPatch();
    EXPECT_FALSE(Knows(manager, "http://search.quarn.example/find?q=tulips"));
    Arrange("Patch", "1002");
    manager.ReloadEnginesAfterPatch();
    EXPECT_TRUE(Knows(manager, "http://search.quarn.example/find?q=tulips"));
}

TEST_F(PatchCycleTest, RefusedPromptRemembersThePatchAndStartsNothing)
{
    ScopedEnvironment environment(UpdaterEnvironment(0));
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());
    // The reply after the check's answers the check below: no patch request
    // comes.
    CheckAndDownload(manager, 0, ScriptedReply::Body("Velsor_id: 0\n"));
    EXPECT_EQ("[Velsor Engines update]", Shown(catcher));
    EXPECT_EQ("1002", Product("LastPatch"));
    EXPECT_EQ("1000", Product("Patch"));
    MSG msg;
    EXPECT_FALSE(owner.WaitCommand(200, &msg));
    // No job is held: a check starts again.
    EXPECT_EQ(1, manager.StartUpdateCheckNow(kClient));
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(0, manager.OnUpdateCheckDone(static_cast<int>(msg.lParam)));
    EXPECT_EQ(2u, server.Requests().size());
}

// The prompt is modal: while it is up the browser goes on (pages complete,
// the bar's page asks for a check). Nothing else starts meanwhile, so no
// check's completion can later meet the patch job, or a job of its own that
// is still running; the manual check asked meanwhile starts once the patch
// job has ended.
TEST_F(PatchCycleTest, NothingStartsWhileThePromptIsUp)
{
    ScopedEnvironment environment(UpdaterEnvironment(0));
    for (bool accept : { true, false }) {
        SCOPED_TRACE(accept ? "prompt answered" : "prompt refused");
        Arrange("LastPatch", "1001");
        catcher.Clear();
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        std::vector<int> started;
        catcher.SetDialogHandler([&](HWND dialog) {
            char caption[64] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            if (strcmp(caption, "Velsor Engines update") == 0) {
                started = { manager.StartUpdateCheckNow(kClient), manager.StartUpdateCheck(0),
                            manager.StartPatchDownload(1) };
            }
            PostMessageA(dialog, WM_COMMAND, accept ? IDOK : IDCANCEL, 0);
        });
        const size_t before = server.Requests().size();
        CheckAndDownload(manager, 0, ScriptedReply::Body(accept ? updaterBytes : "Velsor_id: 0\n"));
        // The asked check's answer (a refused prompt's reply answers it too).
        server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), started);
        EXPECT_EQ(accept ? "[Velsor Engines update]|[Updating Search Engines]" : "[Velsor Engines update]",
                  Shown(catcher));
        if (accept) {
            EXPECT_EQ(1, Downloaded(manager));
            EXPECT_EQ("1002", Product("Patch"));
        }
        // The patch job is gone; the asked check runs.
        EXPECT_NE(nullptr, dynamic_cast<CUpdateCheckThread*>(manager.GetWorker()));
        MSG msg;
        ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
        EXPECT_EQ(277u, msg.wParam);
        EXPECT_EQ(1, manager.OnManualCheckDone(static_cast<int>(msg.lParam)));
        // The check, the download when the prompt was answered, the asked check.
        EXPECT_EQ(before + (accept ? 3 : 2), server.Requests().size());
        EXPECT_FALSE(owner.WaitCommand(200, &msg)) << "a completion came: " << msg.wParam;
        Arrange("Patch", "1000");
    }
}

TEST_F(PatchCycleTest, DownloadInAnotherProcessRefusesTheSecond)
{
    MutexInOtherProcess other(CPatchDownloadThread::kUpdatesMutexName);
    ASSERT_TRUE(other.Ok());
    for (int manual : { 1, 0 }) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        catcher.Clear();
        const size_t before = server.Requests().size();
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        EXPECT_EQ(1, manager.StartPatchDownload(manual));
        EXPECT_EQ(manual ? "Velsor is actualy updating your system." : "", Shown(catcher));
        if (manual) {
            EXPECT_EQ("Notice", catcher.Boxes()[0].caption);
            EXPECT_EQ("OK", catcher.Boxes()[0].buttons);
        }
        EXPECT_EQ(before, server.Requests().size());
        // Nothing is held afterwards.
        server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
        EXPECT_EQ(0, Check(manager, false));
    }
}

TEST_F(PatchCycleTest, FailedDownloadsRunNothing)
{
    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "short body", ScriptedReply::Body(updaterBytes).AnnouncingLength(std::to_string(updaterBytes.size() + 1)) },
        { "404 page", ScriptedReply::Status("HTTP/1.0 404 Not Found", updaterBytes) },
        { "early close", ScriptedReply::Body(updaterBytes).ClosingAfter(updaterBytes.size() / 2) },
    };
    catcher.SetDialogHandler([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    ScopedEnvironment environment(UpdaterEnvironment(0));
    const std::vector<std::string> installed = FolderEntries(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange("LastPatch", "1001");
        // An updater left at the path by something else is not run either.
        ASSERT_TRUE(WriteFileBytes(folder + "vlxupd.exe", updaterBytes));
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        CheckAndDownload(manager, 0, c.reply);
        EXPECT_EQ(1, Downloaded(manager, -1));
        EXPECT_TRUE(Runs().empty());
        EXPECT_EQ("1000", Product("Patch"));
        // Kept as it is: a failed download still remembers the patch offered.
        EXPECT_EQ("1002", Product("LastPatch"));
        // No updater and no part of one.
        EXPECT_EQ(installed, FolderEntries(folder));
    }
}

// "Patch" is written once the updater has ended, whatever its exit code:
// the code is no part of the updater's contract, and an updater that
// installed and ended otherwise must not be fetched and run again at every
// re-ask, its engines never read.
TEST_F(PatchCycleTest, UpdaterThatEndedSetsPatchWhateverItsExitCode)
{
    catcher.SetDialogHandler([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    for (int exitCode : { 0, 1, 2, -1 }) {
        SCOPED_TRACE("exit code " + std::to_string(exitCode));
        Arrange("Patch", "1000");
        Arrange("LastPatch", "1001");
        DeleteFileA(record.File("updater.txt").c_str());
        ScopedEnvironment environment(UpdaterEnvironment(exitCode));
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        CheckAndDownload(manager, 0, ScriptedReply::Body(updaterBytes));
        EXPECT_EQ(1, Downloaded(manager));
        EXPECT_EQ(1u, Runs().size());
        EXPECT_EQ("1002", Product("Patch"));
        EXPECT_EQ("1002", Product("LastPatch"));
        EXPECT_FALSE(FileExists(folder + "vlxupd.exe"));
        manager.ReloadEnginesAfterPatch();
        EXPECT_TRUE(Knows(manager, "http://search.quarn.example/find?q=tulips"));
        PutEnginesBack();
    }
}

// The bar closed while its patch downloads: the progress dialog goes with
// it, at once and on the browser's thread. The download left to its thread
// keeps the module counted until it has ended, and no window of the module
// outlives the count. The next bar downloads as the first did.
TEST_F(PatchCycleTest, BarClosedDuringTheDownloadTakesTheProgressAlong)
{
    Arrange("Auto", "Yes");
    LoadSettings();
    PointAt(server);
    ScopedEnvironment environment(UpdaterEnvironment(0));
    KernelHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL));
    const LONG baseline = ServerObjectCount.Value();
    HWND dialog = NULL;
    {
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        CheckAndDownload(manager, 0, ScriptedReply::Body(updaterBytes).HeldBy(gate.Get()));
        ASSERT_TRUE(server.WaitForRequests(2, kPatienceMs));
        dialog = ThreadWindow("Updating Search Engines");
        ASSERT_TRUE(IsWindowVisible(dialog));
    }
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_LT(baseline, ServerObjectCount.Value());

    SetEvent(gate.Get());
    bool windowUncounted = false;
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] {
        const bool counted = ServerObjectCount.Value() != baseline;
        windowUncounted = windowUncounted || (IsWindow(dialog) && !counted);
        return !counted && !IsWindow(dialog);
    }));
    EXPECT_FALSE(windowUncounted);
    EXPECT_EQ(NULL, ThreadWindow("Updating Search Engines"));

    Arrange("LastPatch", "1001");
    CCollectionManager next;
    next.SetOwnerWindow(owner.Window());
    CheckAndDownload(next, 0, ScriptedReply::Body(updaterBytes));
    EXPECT_EQ(1, Downloaded(next));
    EXPECT_EQ("1002", Product("Patch"));
    EXPECT_EQ(NULL, ThreadWindow("Updating Search Engines"));
}

// A manual check that finds nothing new leaves the patch an automatic check
// left pending as it was: refused later, that number is remembered.
TEST_F(PatchCycleTest, ManualCheckLeavesAPendingPatchAsItWas)
{
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1002\n"));
    ASSERT_EQ(2, Check(manager, false));
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1000\n"));
    EXPECT_EQ(1, Check(manager, true));
    catcher.Clear();
    EXPECT_EQ(1, manager.StartPatchDownload(0));
    EXPECT_EQ("[Velsor Engines update]", Shown(catcher));
    EXPECT_EQ("1002", Product("LastPatch"));
    EXPECT_EQ("1000", Product("Patch"));
}

namespace {

// A patch job exists somewhere (in this process, as the tests hold their
// turn on the updates mutex).
bool UpdatesMutexExists()
{
    KernelHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, CPatchDownloadThread::kUpdatesMutexName));
    return static_cast<bool>(mutex);
}

// Header lines enough to keep a client that builds the raw headers of the
// reply busy for many seconds.
std::vector<std::string> ManyHeaderLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("X-Filler-" + std::to_string(i) + ": " + std::string(12, 'a' + i % 26));
    return lines;
}

ScriptedReply WithHeaders(ScriptedReply reply, const std::vector<std::string>& lines)
{
    reply.headers = lines;
    return reply;
}

}  // namespace

// Replies of a server that hangs, trickles or sends what is no program: each
// request ends within its limit, nothing runs, no file stays, and the product
// key reads as after a failed check or download.
TEST_F(PatchCycleTest, HostileRepliesEndInTimeAndRunNothing)
{
    const DWORD kIdleMs = 1500;
    const DWORD kTotalMs = 2500;
    const DWORD kMarginMs = 2000;
    ShortRequestLimits limits(kIdleMs, kTotalMs);
    const std::string checkReply = "Velsor_id: 0\nVvid: 2.09@1002\n";
    const char* const kNoLogin = "Could not login to server.";
    const char* const kProgress = "[Updating Search Engines]";
    const int kCheck = 0;  // the row is the check's reply
    const struct {
        const char* name;
        int download;  // the download's status, or kCheck
        ScriptedReply reply;
        const char* shown;
    } cases[] = {
        { "check: headers, then silence", kCheck, ScriptedReply::Body(checkReply).SilentAfterHeaders(8000), kNoLogin },
        { "check: a byte a second", kCheck, ScriptedReply::Body(checkReply).InPieces(1, 1000), kNoLogin },
        { "check: a version of 5,000 characters", kCheck,
          ScriptedReply::Body("Velsor_id: 0\nVvid: " + std::string(5000, '9') + "@1002\n"), "" },
        { "patch: headers, then silence", -1, ScriptedReply::Body(updaterBytes).SilentAfterHeaders(8000), kProgress },
        { "patch: a byte a second", -1, ScriptedReply::Body(std::string(10, 'x')).InPieces(1, 1000), kProgress },
        { "patch: a shell script", 1, ScriptedReply::Body("#!/bin/sh\nexit 0\n"), kProgress },
        { "patch: random bytes", 1, ScriptedReply::Body(BinaryBody(6000)), kProgress },
        { "patch: a DLL", 1,
          ScriptedReply::Body(PeImageBytes(IMAGE_FILE_MACHINE_I386, kProgramCharacteristics | IMAGE_FILE_DLL)),
          kProgress },
    };
    Arrange("Auto", "Yes");
    LoadSettings();
    ScopedEnvironment environment(UpdaterEnvironment(0));
    const std::vector<std::string> installed = FolderEntries(folder);
    const LONG baseline = ServerObjectCount.Value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange("Patch", "1000");
        Arrange("LastPatch", "1001");
        Arrange("LastVersion", "2.08");
        UpdateDaysAgo(0);
        DeleteFileA(record.File("updater.txt").c_str());
        {
            LoopbackServer own;
            PointAt(own);
            CCollectionManager manager;
            manager.SetOwnerWindow(owner.Window());

            DWORD spent = 0;
            if (c.download != kCheck) {
                own.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1002\n"));
                own.Script(c.reply);
                ASSERT_EQ(2, Check(manager, false));
                catcher.Clear();
                const DWORD start = GetTickCount();
                EXPECT_EQ(1, manager.StartPatchDownload(0));
                EXPECT_EQ(1, Downloaded(manager, c.download));
                spent = GetTickCount() - start;
                EXPECT_EQ("1002", Product("LastPatch"));
                EXPECT_EQ("2.08", Product("LastVersion"));
            } else {
                own.Script(c.reply);
                catcher.Clear();
                const DWORD start = GetTickCount();
                EXPECT_EQ(0, Check(manager, false));
                spent = GetTickCount() - start;
                EXPECT_EQ("1001", Product("LastPatch"));
                EXPECT_EQ("2.08", Product("LastVersion"));
                EXPECT_TRUE(UpdateWritten());
            }
            EXPECT_LT(spent, kTotalMs + kMarginMs);
            EXPECT_EQ(c.shown, Shown(catcher));
            EXPECT_EQ(nullptr, manager.GetWorker());
        }
        // Its server stopped, a download left to its thread ends, and with
        // its job the updates mutex goes.
        if (c.download != kCheck)
            EXPECT_TRUE(PumpUntil(kPatienceMs, [] { return !UpdatesMutexExists(); }));
        EXPECT_TRUE(Runs().empty());
        EXPECT_EQ("1000", Product("Patch"));
        EXPECT_EQ(installed, FolderEntries(folder));
    }
    // Their servers stopped, the requests left to their threads end, and
    // nothing ran or stayed meanwhile.
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return ServerObjectCount.Value() == baseline; }));
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(installed, FolderEntries(folder));
}

// Replies of 20,000 header lines are read like any other, within their
// limits: the check's fields come from its body, the patch is downloaded
// and run, and no thread stays busy with them afterwards.
TEST_F(PatchCycleTest, FloodOfHeaderLinesIsAnsweredInTime)
{
    const DWORD kTotalMs = 2500;
    ShortRequestLimits limits(1500, kTotalMs);
    const std::vector<std::string> flood = ManyHeaderLines(20000);
    Arrange("Auto", "Yes");
    LoadSettings();
    PointAt(server);
    ScopedEnvironment environment(UpdaterEnvironment(0));
    const LONG baseline = ServerObjectCount.Value();
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());
    server.Script(WithHeaders(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1002\n"), flood));
    server.Script(WithHeaders(ScriptedReply::Body(updaterBytes), flood));
    const DWORD start = GetTickCount();
    EXPECT_EQ(2, Check(manager, false));
    EXPECT_LT(GetTickCount() - start, kTotalMs);
    EXPECT_EQ(1, manager.StartPatchDownload(0));
    // Its own completion, not the one of its deadline.
    EXPECT_EQ(1, Downloaded(manager));
    EXPECT_EQ(1u, Runs().size());
    EXPECT_EQ("1002", Product("Patch"));
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return ServerObjectCount.Value() == baseline; }));
}

// A bar closed while its patch comes from a server that trickles its
// headers: the download left to its thread ends by its own limit, leaves no
// partial file and lets the updates mutex go. The next bar's manual check
// then offers the patch, where it would be told that an update runs.
TEST_F(PatchCycleTest, DownloadLeftBehindEndsByItsLimit)
{
    const DWORD kTotalMs = 2000;
    const DWORD kMarginMs = 1500;
    ShortRequestLimits limits(1000, kTotalMs);
    Arrange("Auto", "Yes");
    LoadSettings();
    PointAt(server);
    const std::vector<std::string> installed = FolderEntries(folder);
    DWORD started = 0;
    {
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1002\n"));
        server.Script(ScriptedReply::Body(updaterBytes).TricklingHeadersFor(60000));
        ASSERT_EQ(2, Check(manager, false));
        started = GetTickCount();
        EXPECT_EQ(1, manager.StartPatchDownload(0));
        ASSERT_TRUE(server.WaitForRequests(2, kPatienceMs));
    }
    EXPECT_TRUE(UpdatesMutexExists());
    EXPECT_TRUE(PumpUntil(kTotalMs + kMarginMs, [] { return !UpdatesMutexExists(); }));
    EXPECT_LT(GetTickCount() - started, kTotalMs + kMarginMs);
    EXPECT_EQ(installed, FolderEntries(folder));

    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1002\n"));
    catcher.Clear();
    catcher.SetDialogHandler([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    CCollectionManager next;
    next.SetOwnerWindow(owner.Window());
    EXPECT_EQ(0, Check(next, true));
    EXPECT_EQ("[Velsor Engines update]", Shown(catcher));
    EXPECT_EQ("1002", Product("LastPatch"));
    EXPECT_EQ(3u, server.Requests().size());
}

namespace {

// Once the server has the patch request, posts a message to a window every
// 100 ms, five times, each carrying the tick it was posted at. A thread
// handles posted messages only while it goes on pumping, not from a wait of
// its own.
struct PostingProbe {
    const LoopbackServer* server;
    HWND window;

    static DWORD WINAPI Post(LPVOID self)
    {
        PostingProbe* probe = static_cast<PostingProbe*>(self);
        if (!probe->server->WaitForRequests(2, kPatienceMs))
            return 0;
        for (int i = 0; i < 5; ++i) {
            PostMessageA(probe->window, WM_APP, 0, static_cast<LPARAM>(GetTickCount()));
            Sleep(100);
        }
        return 0;
    }
};

}  // namespace

// While a patch comes slowly, the browser's thread goes on with its loop.
TEST_F(PatchCycleTest, BrowserThreadAnswersWhileThePatchDownloads)
{
    Arrange("Auto", "Yes");
    LoadSettings();
    PointAt(server);
    ScopedEnvironment environment(UpdaterEnvironment(0));
    CCollectionManager manager;
    manager.SetOwnerWindow(owner.Window());
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.08@1002\n"));
    // About four seconds in all; the probe is done within the first.
    server.Script(ScriptedReply::Body(updaterBytes).InPieces(updaterBytes.size() / 16 + 1, 250));
    ASSERT_EQ(2, Check(manager, false));

    MessageLog handled(WM_APP);
    PostingProbe probe = { &server, handled.Window() };
    KernelHandle poster(CreateThread(NULL, 0, PostingProbe::Post, &probe, 0, NULL));
    ASSERT_TRUE(poster);
    EXPECT_EQ(1, manager.StartPatchDownload(0));
    // Waiting for the completion pumps the thread's messages, as the
    // browser's loop does.
    EXPECT_EQ(1, Downloaded(manager));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(poster.Get(), kPatienceMs));
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return handled.Entries().size() == 5; }));
    for (size_t i = 0; i < handled.Entries().size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        const MessageLog::Entry& entry = handled.Entries()[i];
        EXPECT_LT(entry.handledAt - static_cast<DWORD>(entry.lParam), 100u);
    }
    EXPECT_EQ(1u, Runs().size());
    EXPECT_EQ("1002", Product("Patch"));
}
