// The check job: the backup server when the configured one is down, the
// reply fields it keeps, its completion message, and an owner that closes
// while the server is still slow to answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "com/ServerObjectCount.h"
#include "kit/UniqueHandle.h"
#include "net/LoopbackServer.h"
#include "net/ShortRequestLimits.h"
#include "net/UpdateCheckThread.h"
#include "install/InstallFolder.h"
#include "threads/CommandWindow.h"

namespace {

// Upper bound in milliseconds for every wait in these tests: a completion message, a request
// reaching a server, or the object count returning to its baseline.
const DWORD kPatienceMs = 10000;

// Maps a null pointer to "<null>" so a getter that returns NULL fails the comparison visibly
// instead of crashing, and an empty expected string ("") stays distinct from a null result.
std::string Str(const char* text)
{
    return text ? text : "<null>";
}

}  // namespace

class UpdateCheckThreadTest : public InstallFixture {
protected:
    // Points the configured server at the fixture's loopback server and the backup at a port that
    // refuses connections. It seeds the current server with the marker host "unchanged" and port
    // 1, so a test can tell whether a run rewrote them.
    void SetUp() override
    {
        InstallFixture::SetUp();
        settings->m_ServerHost = server.Host();
        settings->m_nServerPort = server.Port();
        settings->m_BackupServerHost = "127.0.0.1";
        settings->m_nBackupServerPort = LoopbackServer::RefusedPort();
        settings->m_CurServerHost = "unchanged";
        settings->m_nCurServerPort = 1;
    }

    // The configured server. Tests that need their own reply start a local LoopbackServer and
    // repoint only m_nServerPort at it.
    LoopbackServer server;
};

TEST_F(UpdateCheckThreadTest, ReplyFields)
{
    // Each case gives the reply body, the LastPatch stored before the run, the expected Run status
    // and what each getter returns. For example, "Vvid: 2.09" with LastPatch "1001" yields version
    // 2.09 and patch 1001, while "2.09@" yields an empty patch. "@1002@3" keeps everything after
    // the first "@" as the patch. When no Vvid arrives, the version stays 2.08, which matches the
    // v=2.08 sent in the request.
    const struct {
        const char* reply;
        const char* lastPatch;  // NULL: no "LastPatch"
        int status;
        const char* image;  // "" when the reply names none
        const char* redirect;
        int hasVersion;
        const char* version;
        const char* patch;
    } cases[] = {
        { "Velsor_id: 0\n", "1001", 1, "", "", 0, "2.08", "1001" },
        { "Velsor_id: 0\nVisrv: img.test@8080\n", "1001", 1, "http://img.test:8080/srv/i?", "", 0, "2.08", "1001" },
        { "Velsor_id: 0\nVrsrv: go.test@81\n", "1001", 1, "", "http://go.test:81/srv/r?", 0, "2.08", "1001" },
        { "Velsor_id: 0\r\nVisrv: img.test\r\nVrsrv: go.test@81@9\r\n", "1001", 1, "http://img.test/srv/i?",
          "http://go.test:81@9/srv/r?", 0, "2.08", "1001" },
        { "Velsor_id: 0\nVisrv: img.test@80\rjunk\n", "1001", 1, "http://img.test:80/srv/i?", "", 0, "2.08", "1001" },
        { "Velsor_id: 0\nVvid: 2.09@1002\n", "1001", 1, "", "", 1, "2.09", "1002" },
        { "Velsor_id: 0\nVvid: 2.09@1002\rjunk\n", "1001", 1, "", "", 1, "2.09", "1002" },
        { "Velsor_id: 0\nVvid: 2.09\n", "1001", 1, "", "", 1, "2.09", "1001" },
        { "Velsor_id: 0\nVvid: 2.09\n", NULL, 1, "", "", 1, "2.09", "" },
        { "Velsor_id: 0\nVvid: 2.09@\n", "1001", 1, "", "", 1, "2.09", "" },
        { "Velsor_id: 0\nVvid: @1002@3\n", "1001", 1, "", "", 1, "", "1002@3" },
        // A refused client takes no field.
        { "Velsor_id: 1\nVisrv: img.test@8080\nVrsrv: go.test@81\nVvid: 2.09@1002\n", "1001", 0, "", "", 0, "2.08",
          "1001" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " / LastPatch " + Str(c.lastPatch));
        // Clears LastPatch on every pass so one case's stored patch cannot leak into the next. The
        // NULL case relies on this.
        RegistrySandbox::DeleteValue(HKEY_LOCAL_MACHINE, kProductKey, "LastPatch");
        if (c.lastPatch)
            SetProduct("LastPatch", c.lastPatch);
        LoopbackServer own;
        own.Script(ScriptedReply::Body(c.reply));
        settings->m_nServerPort = own.Port();
        // Resets the marker so the host check below reflects only this run.
        settings->m_CurServerHost = "unchanged";

        // Runs the check directly on the test thread with no parent window. The 4 reappears as t=4
        // in the request line checked below.
        CUpdateCheckThread job(NULL, kClient, 4, 255);
        // Status 1 means the reply was accepted, 0 means a non-zero Velsor_id refused the client,
        // and -1 (in the other tests) means no server answered.
        EXPECT_EQ(c.status, job.Run());
        EXPECT_EQ(c.image[0] ? 1 : 0, job.HasImageServer());
        EXPECT_EQ(c.image, Str(job.GetImageURL()));
        EXPECT_EQ(c.redirect[0] ? 1 : 0, job.HasRedirectServer());
        EXPECT_EQ(c.redirect, Str(job.GetRedirectURL()));
        EXPECT_EQ(c.hasVersion, job.HasLatestVersion());
        EXPECT_EQ(c.version, Str(job.GetLatestVersion()));
        EXPECT_EQ(c.patch, Str(job.GetLatestPatch()));
        // Only an accepted reply records the answering host as current; a refused client leaves
        // the marker in place.
        EXPECT_EQ(c.status == 1 ? "127.0.0.1" : "unchanged", Str(settings->m_CurServerHost.Text()));
        // Exactly one request per run: a refusal from the configured server does not send the job
        // on to the backup.
        ASSERT_EQ(1u, own.Requests().size());
        EXPECT_EQ("GET /srv/c?i=C7&t=4&v=2.08&s=0 HTTP/1.0", own.Requests()[0].requestLine);
    }
}

// The version and patch go to the product key, whose readers take 259
// characters: a text that could not come back whole, or one with control
// characters, is no version at all.
TEST_F(UpdateCheckThreadTest, VersionAndPatchMustBeStorableWhole)
{
    SetProduct("LastPatch", "1001");
    // 259 characters is the longest text the product key's readers return whole. 260 makes the
    // whole Vvid be dropped, so the version falls back to 2.08 and the patch to the stored 1001.
    const std::string longest(259, '9');
    const std::string tooLong(260, '9');
    const struct {
        const char* name;
        std::string vvid;
        int hasVersion;
        std::string version;
        std::string patch;
    } cases[] = {
        { "version of 259 characters", longest + "@1002", 1, longest, "1002" },
        { "patch of 259 characters", "2.09@" + longest, 1, "2.09", longest },
        { "version of 260 characters", tooLong + "@1002", 0, "2.08", "1001" },
        { "patch of 260 characters", "2.09@" + tooLong, 0, "2.08", "1001" },
        { "version of 5000 characters", std::string(5000, '7'), 0, "2.08", "1001" },
        { "tab in the version", "2.\t09@1002", 0, "2.08", "1001" },
        { "control character in the patch", "2.09@10\00102", 0, "2.08", "1001" },
        { "escape in the version", "\x1b[2J@1002", 0, "2.08", "1001" },
        { "delete in the patch", "2.09@1002\x7f", 0, "2.08", "1001" },
        { "text after a carriage return is cut, not refused", "2.09@1002\r\x01", 1, "2.09", "1002" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer own;
        // The Visrv field lets the test show that the image server is still taken when the Vvid is
        // refused.
        own.Script(ScriptedReply::Body("Velsor_id: 0\nVisrv: img.test@8080\nVvid: " + c.vvid + "\n"));
        settings->m_nServerPort = own.Port();

        CUpdateCheckThread job(NULL, kClient, 4, 255);
        // A refused Vvid does not change the run's status.
        EXPECT_EQ(1, job.Run());
        EXPECT_EQ(c.hasVersion, job.HasLatestVersion());
        EXPECT_EQ(c.version, Str(job.GetLatestVersion()));
        EXPECT_EQ(c.patch, Str(job.GetLatestPatch()));
        // The rest of the reply still counts.
        EXPECT_EQ(1, job.HasImageServer());
    }
}

TEST_F(UpdateCheckThreadTest, BackupServerWhenTheConfiguredOneIsDown)
{
    LoopbackServer backup;
    backup.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.10@1003\n"));
    // A port on which a connection attempt fails at once.
    const int refused = LoopbackServer::RefusedPort();
    const struct {
        const char* name;
        int port;
        int backupPort;
        int status;
        int currentPort;  // 1: unchanged
        size_t configuredRequests;
        size_t backupRequests;
    } cases[] = {
        { "configured up", server.Port(), backup.Port(), 1, server.Port(), 1, 0 },
        { "configured down, backup up", refused, backup.Port(), 1, backup.Port(), 0, 1 },
        { "both down", refused, refused, -1, 1, 0, 0 },
    };
    // Only the first case reaches this server; the other cases point the configured port at the
    // refused one.
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.09@1002\n"));
    // Both servers outlive the loop, so their request lists grow across cases. Each case adds its
    // expected requests, and the totals are compared.
    size_t configuredSeen = 0;
    size_t backupSeen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->m_nServerPort = c.port;
        settings->m_nBackupServerPort = c.backupPort;
        settings->m_CurServerHost = "unchanged";
        settings->m_nCurServerPort = 1;
        CUpdateCheckThread job(NULL, kClient, 0, 255);
        EXPECT_EQ(c.status, job.Run());
        // With both servers down the run fails, and port 1 stays as it was seeded.
        EXPECT_EQ(c.currentPort, settings->m_nCurServerPort);
        EXPECT_EQ(c.status == 1 ? "127.0.0.1" : "unchanged", Str(settings->m_CurServerHost.Text()));
        EXPECT_EQ(c.status == 1 ? 1 : 0, job.HasLatestVersion());
        configuredSeen += c.configuredRequests;
        backupSeen += c.backupRequests;
        EXPECT_EQ(configuredSeen, server.Requests().size());
        EXPECT_EQ(backupSeen, backup.Requests().size());
    }
    // The configured server's values stay what the settings were given.
    EXPECT_EQ(refused, settings->m_nServerPort);
}

TEST_F(UpdateCheckThreadTest, CompletionReachesThePumpedWindow)
{
    const struct {
        int command;
        ScriptedReply reply;
        int status;
    } cases[] = {
        { 255, ScriptedReply::Body("Velsor_id: 0\n"), 1 },
        { 277, ScriptedReply::Body("Velsor_id: 0\n"), 1 },
        { 255, ScriptedReply::Body("Velsor_id: 2\n"), 0 },
        { 277, ScriptedReply::Body("Velsor_id: 2\n"), 0 },
        { 255, ScriptedReply::Silence(), -1 },
        { 277, ScriptedReply::Silence(), -1 },
    };
    for (const auto& c : cases) {
        // Each command, 255 and 277, is paired with an accepted reply (1), a refusal (0) and a
        // silent server (-1).
        SCOPED_TRACE(std::to_string(c.command) + " / " + std::to_string(c.status));
        LoopbackServer own;
        own.Script(c.reply);
        settings->m_nServerPort = own.Port();
        CommandWindow owner;
        // Heap-allocated because WorkerJob::Dispose releases it once the completion has arrived.
        CUpdateCheckThread* job = new CUpdateCheckThread(owner.Window(), kClient, 0, c.command);
        // Create returns 1 once the worker thread has started.
        ASSERT_EQ(1, job->Create());
        MSG msg = {};
        ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
        // The completion arrives as the command in wParam and the run status in lParam.
        EXPECT_EQ(static_cast<WPARAM>(c.command), msg.wParam);
        EXPECT_EQ(c.status, static_cast<int>(msg.lParam));
        EXPECT_EQ(c.status, job->GetStatus());
        WorkerJob::Dispose(job);
    }
}

// Each server has its share of the check: a configured server that holds
// its answer back keeps its request for half of the check's limit, no
// longer, and the backup server answers within the rest.
TEST_F(UpdateCheckThreadTest, ConfiguredServerHasHalfOfTheCheck)
{
    // kTickMs covers GetTickCount's coarse resolution. With a 1000 ms limit, the held configured
    // request should give up near 500 ms, so spent + 50 must reach 500 while the whole check still
    // ends before 1000.
    const DWORD kTotalMs = 1000;
    const DWORD kTickMs = 50;
    ShortRequestLimits limits(5000, kTotalMs);
    // A manual-reset event created unsignalled; the configured server holds back its reply until
    // the test sets it.
    KernelHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL));
    server.Script(ScriptedReply::Body("Velsor_id: 0\n").HeldBy(gate.Get()));
    LoopbackServer backup;
    backup.Script(ScriptedReply::Body("Velsor_id: 0\n"));
    settings->m_nBackupServerPort = backup.Port();
    const LONG baseline = ServerObjectCount.Value();
    CommandWindow owner;
    CUpdateCheckThread* job = new CUpdateCheckThread(owner.Window(), kClient, 0, 255);
    const DWORD start = GetTickCount();
    ASSERT_EQ(1, job->Create());
    MSG msg = {};
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    const DWORD spent = GetTickCount() - start;
    EXPECT_EQ(1, static_cast<int>(msg.lParam));
    // The backup answered within the limit, so the job was never reported overdue.
    EXPECT_FALSE(job->IsOverdue());
    EXPECT_GE(spent + kTickMs, kTotalMs / 2);
    EXPECT_LT(spent, kTotalMs);
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_EQ(1u, backup.Requests().size());
    // The backup's port becomes current because it gave the accepted reply.
    EXPECT_EQ(backup.Port(), settings->m_nCurServerPort);
    WorkerJob::Dispose(job);
    // Releasing the held reply lets the server's side of the request finish. The count must then
    // return to its baseline before the test ends.
    SetEvent(gate.Get());
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return ServerObjectCount.Value() == baseline; }));
}

// A job whose deletion the test can see.
class WatchedCheck : public CUpdateCheckThread {
public:
    // Passes "C7" directly; this matches the i=C7 that the request lines above carry.
    WatchedCheck(HWND parent, volatile LONG* deletions)
        : CUpdateCheckThread(parent, "C7", 0, 255), m_deletions(deletions)
    {
    }
    // Interlocked because the job's own thread may perform the deletion while the test reads the
    // counter.
    ~WatchedCheck() override { InterlockedIncrement(m_deletions); }

private:
    // Points at the test's counter, which outlives the job.
    volatile LONG* m_deletions;
};

TEST_F(UpdateCheckThreadTest, OwnerClosesWhileTheServerIsSlow)
{
    HANDLE gate = CreateEventA(NULL, TRUE, FALSE, NULL);
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVvid: 2.09@1002\n").HeldBy(gate));
    const LONG baseline = ServerObjectCount.Value();
    volatile LONG deletions = 0;

    CommandWindow owner;
    WatchedCheck* job = new WatchedCheck(owner.Window(), &deletions);
    ASSERT_EQ(1, job->Create());
    // Waits until the request has reached the server, so the owner lets go while the job is
    // mid-request.
    ASSERT_TRUE(server.WaitForRequests(1, kPatienceMs));
    // The owner goes while the server has not answered.
    WorkerJob::Dispose(job);
    // Closes the owner window as well, so the job has nowhere to report.
    owner.Close();
    // Not deleted yet: its running thread still holds the job.
    EXPECT_EQ(0, deletions);
    // The job's thread, which makes the request, counts.
    EXPECT_LT(baseline, ServerObjectCount.Value());

    // Once the reply is released, the thread finishes its run and deletes the job itself, and the
    // object count drops back.
    SetEvent(gate);
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return ServerObjectCount.Value() == baseline; }));
    EXPECT_EQ(1, deletions);
    // The run still completes and records the configured server as current even though its owner
    // is gone.
    EXPECT_EQ(server.Port(), settings->m_nCurServerPort);
    CloseHandle(gate);
}
