// The check and patch requests against the loopback server: what goes out on
// the wire, which replies count, and that a damaged or foreign download never
// stands at the target path.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "com/ServerObjectCount.h"
#include "kit/UniqueHandle.h"
#include "net/HttpConnection.h"
#include "net/LoopbackServer.h"
#include "net/PatchDownloadThread.h"
#include "net/RequestInFlight.h"
#include "net/ServerRequest.h"
#include "net/ShortRequestLimits.h"
#include "net/UpdateCheckThread.h"
#include "net/UpdatesMutexTurn.h"
#include "process/ChildProcess.h"
#include "process/Environment.h"
#include "process/WaitUntil.h"
#include "res/PatchProgressIds.h"
#include "install/InstallFolder.h"
#include "system/TestFiles.h"
#include "threads/CommandWindow.h"
#include "threads/MessageLog.h"

namespace {

const DWORD kPatience = 10000;
// A child process of the test starts slowly on a loaded machine.
const DWORD kChildPatience = 60000;

// A window with a control 1037 that records the progress messages sent to it.
class ProgressRecorder {
public:
    struct Call {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    ProgressRecorder()
    {
        static ATOM cls = Register();
        m_parent = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
        m_bar = CreateWindowExA(0, MAKEINTATOM(cls), "", WS_CHILD, 0, 0, 0, 0, m_parent,
                                reinterpret_cast<HMENU>(IDC_PATCH_PROGRESS), NULL, NULL);
        SetWindowLongPtrA(m_bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ProgressRecorder() { DestroyWindow(m_parent); }

    HWND Window() const { return m_parent; }
    std::vector<Call> calls;
    // The position at which the recorder holds the download (it runs on
    // the recorder's thread) for stallMs; -1, none.
    int stallAt = -1;
    DWORD stallMs = 0;

private:
    static ATOM Register()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "VelsorProgressRecorder";
        return RegisterClassA(&wc);
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ProgressRecorder*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && message >= WM_USER)
            self->calls.push_back({ message, wParam, lParam });
        if (self && message == PBM_SETPOS && static_cast<int>(wParam) == self->stallAt)
            Sleep(self->stallMs);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND m_parent;
    HWND m_bar;
};

std::string Trace(const ProgressRecorder& recorder)
{
    std::string text;
    for (const auto& call : recorder.calls) {
        char line[80];
        if (call.message == PBM_SETRANGE)
            snprintf(line, sizeof line, "range %d-%d;", LOWORD(call.lParam), HIWORD(call.lParam));
        else if (call.message == PBM_SETPOS)
            snprintf(line, sizeof line, "pos %u;", static_cast<unsigned>(call.wParam));
        else
            snprintf(line, sizeof line, "message %u;", call.message);
        text += line;
    }
    return text;
}

// A loopback client of the server: connected, with what it sent.
class RawClient {
public:
    RawClient(int port, const std::string& request)
    {
        WSADATA data;
        m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<u_short>(port));
        m_ok = m_socket != INVALID_SOCKET &&
               connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               send(m_socket, request.data(), static_cast<int>(request.size()), 0) == static_cast<int>(request.size());
    }
    ~RawClient()
    {
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
        if (m_started)
            WSACleanup();
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Ok() const { return m_ok; }

private:
    bool m_started = false;
    bool m_ok = false;
    SOCKET m_socket = INVALID_SOCKET;
};

}  // namespace

class ServerRequestTest : public InstallFixture {
protected:
    int Check(const char* version = "2.08", int counter = 3)
    {
        CServerRequest request(server.Host(), server.Port());
        const int status = request.CheckClient(kClient, version, counter);
        reply = request.GetReply() ? request.GetReply() : "<none>";
        return status;
    }

    int Download(HWND progress = NULL)
    {
        CServerRequest request(server.Host(), server.Port());
        return request.DownloadPatch(kClient, target.c_str(), progress);
    }

    // Starts a download of the test's target in a child process (this
    // program running DownloadsCutOffByTheirProcessLeaveOnePartialFile) and
    // ends the child once some of the patch is written: its partial file
    // stays. Each cut download writes bytes of its own, so that the wait
    // sees this one's, not what an earlier one left.
    void CutOffADownload()
    {
        char self[MAX_PATH] = "";
        ASSERT_NE(0u, GetModuleFileNameA(nullptr, self, sizeof self));
        const char fill = static_cast<char>('a' + m_cuts++);
        // A third of the patch, then nothing for a minute.
        server.Script(ScriptedReply::Body(std::string(30000, fill)).InPieces(10000, 60000));
        ChildProcess child;
        ASSERT_TRUE(child.Start(self,
                                "--gtest_filter=ServerRequestTest.DownloadsCutOffByTheirProcessLeaveOnePartialFile",
                                { { kCutTarget, target }, { kCutPort, std::to_string(server.Port()) } }));
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const std::string& name : FolderEntries(downloads.Path())) {
                    std::string bytes;
                    if (ReadFileBytes(downloads.File(name), &bytes) && !bytes.empty() && bytes[0] == fill)
                        return true;
                }
                return false;
            },
            kChildPatience));
        // The child goes with its object, as a browser's process ends.
    }

    static constexpr const char* kCutTarget = "VELSOR_CUT_DOWNLOAD_TARGET";
    static constexpr const char* kCutPort = "VELSOR_CUT_DOWNLOAD_PORT";

    LoopbackServer server;
    TempDir downloads;
    std::string target = downloads.File("vlxupd.exe");
    std::string reply;

private:
    int m_cuts = 0;
};

TEST_F(ServerRequestTest, CheckRequestLines)
{
    const struct {
        const char* version;
        int firstRun;
        int counter;
        const char* line;
    } cases[] = {
        { "2.08", 0, 3, "GET /srv/c?i=C7&t=3&v=2.08&s=0 HTTP/1.0" },
        { "2.08", 1, 0, "GET /srv/c?i=C7&t=0&v=2.08&s=1 HTTP/1.0" },
        { NULL, 0, 12, "GET /srv/c?i=C7&t=12&s=0 HTTP/1.0" },
        { NULL, 1, -1, "GET /srv/c?i=C7&t=-1&s=1 HTTP/1.0" },
    };
    server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
    size_t index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        settings->m_nFirstRun = c.firstRun;
        EXPECT_EQ(1, Check(c.version, c.counter));
        ASSERT_EQ(index + 1, server.Requests().size());
        const RecordedRequest request = server.Requests()[index++];
        EXPECT_EQ(c.line, request.requestLine);
        const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
        EXPECT_EQ(host + "User-Agent: VelsorClient\r\n", request.headers);
    }
}

TEST_F(ServerRequestTest, PatchRequestLine)
{
    settings->m_PatchLevel = "1003";
    server.Script(ScriptedReply::Body("MZ"));
    EXPECT_EQ(1, Download());
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("GET /srv/e?i=C7&v=2.08&l=1003 HTTP/1.0", server.Requests()[0].requestLine);
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    EXPECT_EQ(host + "User-Agent: VelsorClient\r\n", server.Requests()[0].headers);
}

TEST_F(ServerRequestTest, ReplyFromHeadersLeavesTheBodyUnread)
{
    // The body, had it been read, has no length and would fail the check.
    ScriptedReply headers = ScriptedReply::Headers({ "velsor_id: 0", "Vvid: 2.09@1002" }).WithoutLength();
    headers.body = "Velsor_id: 1\n";
    server.Script(headers);
    EXPECT_EQ(1, Check());
    EXPECT_EQ(0u, reply.find("HTTP/1.0 200 OK\r\n")) << reply;
    EXPECT_NE(std::string::npos, reply.find("velsor_id: 0\r\n")) << reply;
    EXPECT_EQ(std::string::npos, reply.find("Velsor_id: 1")) << reply;
}

// Response headers are looked at only when they fit 1024 bytes; longer ones
// leave the reply to the body, whatever fields they carry.
TEST_F(ServerRequestTest, LongHeadersLeaveTheReplyToTheBody)
{
    const struct {
        const char* name;
        size_t padding;
        int status;
        const char* text;  // the reply's first line
    } cases[] = {
        { "short headers", 10, 0, "HTTP/1.0 200 OK\r" },
        { "headers over 1024 bytes", 1100, 1, "Velsor_id: 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedReply headers = ScriptedReply::Headers({ "Velsor_id: 1", "X-Padding: " + std::string(c.padding, 'p') });
        headers.body = "Velsor_id: 0\n";
        LoopbackServer own;
        own.Script(headers);
        CServerRequest request(own.Host(), own.Port());
        EXPECT_EQ(c.status, request.CheckClient(kClient, "2.08", 1));
        ASSERT_TRUE(request.GetReply());
        const std::string reply = request.GetReply();
        EXPECT_EQ(c.text, reply.substr(0, reply.find('\n'))) << reply;
    }
}

TEST_F(ServerRequestTest, ReplyFromBody)
{
    const struct {
        ScriptedReply reply;
        int status;
        const char* text;
    } cases[] = {
        { ScriptedReply::Body("Velsor_id: 0\r\nVvid: 2.09\r\n"), 1, "Velsor_id: 0\r\nVvid: 2.09\r\n" },
        { ScriptedReply::Body("Velsor_id: 3\n"), 0, "Velsor_id: 3\n" },
        { ScriptedReply::Body("Vvid: 2.09\n"), 0, "Vvid: 2.09\n" },
        // The status is not looked at: the service may answer with any.
        { ScriptedReply::Status("HTTP/1.0 500 Server Error", "Velsor_id: 0\n"), 1, "Velsor_id: 0\n" },
        { ScriptedReply::Status("HTTP/1.0 404 Not Found", "<html>gone</html>"), 0, "<html>gone</html>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LoopbackServer own;
        own.Script(c.reply);
        CServerRequest request(own.Host(), own.Port());
        EXPECT_EQ(c.status, request.CheckClient(kClient, "2.08", 1));
        ASSERT_TRUE(request.GetReply());
        EXPECT_EQ(c.text, std::string(request.GetReply()));
    }
}

TEST_F(ServerRequestTest, ReplyArrivingInPiecesIsReadWhole)
{
    const std::string body = "Velsor_id: 0\r\nVisrv: img.test@81\r\n" + std::string(3000, 'x');
    server.Script(ScriptedReply::Body(body).InPieces(7, 1));
    EXPECT_EQ(1, Check());
    EXPECT_EQ(body, reply);
}

TEST_F(ServerRequestTest, UnreadableCheckRepliesGiveNoReply)
{
    const std::string fields = "Velsor_id: 0\nVvid: 2.09\n";
    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "no Content-Length", ScriptedReply::Body(fields).WithoutLength() },
        { "Content-Length 0", ScriptedReply::Body("") },
        { "short body", ScriptedReply::Body(fields).AnnouncingLength("40") },
        { "early close", ScriptedReply::Body(fields).ClosingAfter(5) },
        { "huge Content-Length", ScriptedReply::Body(fields).AnnouncingLength("4294967295") },
        { "over 64 KB", ScriptedReply::Body(fields + std::string(CHttpConnection::MaxReplyLength, 'x')) },
        { "closed without answer", ScriptedReply::Silence() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer own;
        own.Script(c.reply);
        CServerRequest request(own.Host(), own.Port());
        EXPECT_EQ(-1, request.CheckClient(kClient, "2.08", 1));
        EXPECT_EQ(NULL, request.GetReply());
    }
}

TEST_F(ServerRequestTest, RefusedPortFailsQuickly)
{
    const int port = LoopbackServer::RefusedPort();
    ASSERT_NE(0, port);
    const DWORD start = GetTickCount();
    CServerRequest check("127.0.0.1", port);
    EXPECT_EQ(-1, check.CheckClient(kClient, "2.08", 1));
    CServerRequest patch("127.0.0.1", port);
    EXPECT_EQ(-5, patch.DownloadPatch(kClient, target.c_str(), NULL));
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_TRUE(FolderEntries(downloads.Path()).empty());
}

TEST_F(ServerRequestTest, DownloadOfFiveThousandBytesTakesTwoSteps)
{
    const std::string body = BinaryBody(5000);
    server.Script(ScriptedReply::Body(body));
    ProgressRecorder progress;
    EXPECT_EQ(1, Download(progress.Window()));
    EXPECT_EQ("range 0-2;pos 0;pos 0;pos 1;", Trace(progress));
    std::string written;
    ASSERT_TRUE(ReadFileBytes(target, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
    EXPECT_EQ(std::vector<std::string>{ "vlxupd.exe" }, FolderEntries(downloads.Path()));
}

TEST_F(ServerRequestTest, DownloadInSmallPiecesIsWrittenWhole)
{
    const std::string body = BinaryBody(12345);
    server.Script(ScriptedReply::Body(body).InPieces(331, 1));
    ProgressRecorder progress;
    EXPECT_EQ(1, Download(progress.Window()));
    EXPECT_EQ("range 0-3;pos 0;pos 0;pos 1;pos 2;", Trace(progress));
    std::string written;
    ASSERT_TRUE(ReadFileBytes(target, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
}

TEST_F(ServerRequestTest, DownloadWithoutProgressWindow)
{
    const std::string body = BinaryBody(20000);
    server.Script(ScriptedReply::Body(body));
    EXPECT_EQ(1, Download());
    std::string written;
    ASSERT_TRUE(ReadFileBytes(target, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
}

TEST_F(ServerRequestTest, FailedDownloadsLeaveNoFile)
{
    const std::string body = BinaryBody(9000);
    ScriptedReply redirect = ScriptedReply::Status("HTTP/1.0 302 Found", body);
    redirect.headers = { "Location: http://127.0.0.1:1/x" };
    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "short body", ScriptedReply::Body(body).AnnouncingLength("9001") },
        { "early close", ScriptedReply::Body(body).ClosingAfter(6000) },
        { "close after headers", ScriptedReply::Body(body).ClosingAfter(0) },
        { "404 page", ScriptedReply::Status("HTTP/1.0 404 Not Found", "<html>not here</html>") },
        { "302 redirect", redirect },
        { "500 page", ScriptedReply::Status("HTTP/1.0 500 Server Error", body) },
        { "no Content-Length", ScriptedReply::Body(body).WithoutLength() },
        { "huge Content-Length", ScriptedReply::Body(body).AnnouncingLength("4294967295") },
        { "over the cap",
          ScriptedReply::Body(body).AnnouncingLength(std::to_string(CHttpConnection::MaxPatchLength + 1)) },
        { "Content-Length 0", ScriptedReply::Body("") },
        { "closed without answer", ScriptedReply::Silence() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer own;
        own.Script(c.reply);
        CServerRequest request(own.Host(), own.Port());
        EXPECT_EQ(-1, request.DownloadPatch(kClient, target.c_str(), NULL));
        EXPECT_TRUE(FolderEntries(downloads.Path()).empty());
        EXPECT_EQ(1u, own.Requests().size());
    }
}

TEST_F(ServerRequestTest, OnlyACompleteDownloadReplacesAnOlderFile)
{
    ASSERT_TRUE(WriteFileBytes(target, "old updater"));
    server.Script(ScriptedReply::Body(BinaryBody(8000)).ClosingAfter(100));
    server.Script(ScriptedReply::Body("new updater"));

    EXPECT_EQ(-1, Download());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(target, &bytes));
    EXPECT_EQ("old updater", bytes);

    EXPECT_EQ(1, Download());
    ASSERT_TRUE(ReadFileBytes(target, &bytes));
    EXPECT_EQ("new updater", bytes);
    EXPECT_EQ(std::vector<std::string>{ "vlxupd.exe" }, FolderEntries(downloads.Path()));
}

TEST_F(ServerRequestTest, UnwritableTargetIsAFailure)
{
    server.Script(ScriptedReply::Body("MZ updater"));
    const std::string missingFolder = downloads.File("missing\\vlxupd.exe");
    CServerRequest request(server.Host(), server.Port());
    EXPECT_EQ(-1, request.DownloadPatch(kClient, missingFolder.c_str(), NULL));
    EXPECT_TRUE(FolderEntries(downloads.Path()).empty());
}

// A download cut off by the end of its process leaves its partial file. The
// next one takes the same name: however many were cut off, one such file
// at most stays, and a whole download leaves none. The downloads cut off
// run in child processes, this program running this test, told by the
// variables below what to download, and ended while the server holds back
// the rest.
TEST_F(ServerRequestTest, DownloadsCutOffByTheirProcessLeaveOnePartialFile)
{
    char childTarget[MAX_PATH] = "";
    char childPort[16] = "";
    if (GetEnvironmentVariableA(kCutTarget, childTarget, sizeof childTarget) &&
        GetEnvironmentVariableA(kCutPort, childPort, sizeof childPort)) {
        // The child: downloads until its parent ends it.
        CServerRequest request("127.0.0.1", atoi(childPort));
        request.DownloadPatch(kClient, childTarget, NULL);
        return;
    }
    for (int cut = 1; cut <= 2; ++cut) {
        SCOPED_TRACE("download cut off " + std::to_string(cut));
        CutOffADownload();
    }
    EXPECT_EQ(std::vector<std::string>{ "vlxupd.exe.part" }, FolderEntries(downloads.Path()));

    server.Script(ScriptedReply::Body(BinaryBody(9000)));
    EXPECT_EQ(1, Download());
    EXPECT_EQ(std::vector<std::string>{ "vlxupd.exe" }, FolderEntries(downloads.Path()));
}

// A download that fails before any answer, its server refusing or out of
// reach, still removes what a download cut off before left at its path.
TEST_F(ServerRequestTest, DownloadThatReachesNoServerRemovesThePartialFile)
{
    const struct {
        const char* name;
        std::string host;
        int port;
        int result;
    } cases[] = {
        { "connection refused", "127.0.0.1", LoopbackServer::RefusedPort(), -5 },
        // No request is made for a host name no server can have.
        { "no request made", std::string(300, 'h') + ".test", 80, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutOffADownload();
        ASSERT_EQ(std::vector<std::string>{ "vlxupd.exe.part" }, FolderEntries(downloads.Path()));
        CServerRequest request(c.host.c_str(), c.port);
        EXPECT_EQ(c.result, request.DownloadPatch(kClient, target.c_str(), NULL));
        EXPECT_TRUE(FolderEntries(downloads.Path()).empty());
    }
}

// A download is moved into place only when its deadline has not passed
// once the whole file is written: one whose last step ends past it fails
// and leaves nothing.
TEST_F(ServerRequestTest, DownloadWrittenPastItsDeadlineIsNotMovedIntoPlace)
{
    const DWORD kLimitMs = 1000;
    const struct {
        const char* name;
        DWORD stallMs;  // after the last step
        int result;
        std::vector<std::string> entries;
    } cases[] = {
        { "written in time", 0, 1, { "vlxupd.exe" } },
        { "deadline passed after the last step", kLimitMs + 300, -1, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(target.c_str());
        LoopbackServer own;
        // Two steps: the last position is 1.
        own.Script(ScriptedReply::Body(BinaryBody(CHttpConnection::DownloadStep + 1000)));
        ProgressRecorder progress;
        progress.stallAt = 1;
        progress.stallMs = c.stallMs;
        CServerRequest request(own.Host(), own.Port());
        request.SetDeadline(Deadline::In(kLimitMs));
        EXPECT_EQ(c.result, request.DownloadPatch(kClient, target.c_str(), progress.Window()));
        EXPECT_EQ("range 0-2;pos 0;pos 0;pos 1;", Trace(progress));
        EXPECT_EQ(c.entries, FolderEntries(downloads.Path()));
    }
}

// Servers that keep a request busy, a check and a download each, all at
// once. Every job reports its failure within its limit, also while WinINet
// waits in a call nothing ends (an answer held back keeps the send waiting);
// the request left to its thread ends by the idle limit or its deadline
// while the servers are still silent, which they stay longer than any wait
// here; the servers then stop at once, and no file is left.
TEST_F(ServerRequestTest, RequestsPastTheirLimitFailInTime)
{
    UpdatesMutexTurn turn;
    ASSERT_TRUE(turn.Ok());
    const DWORD kIdleMs = 2000;
    const DWORD kTotalMs = 1200;
    const DWORD kMarginMs = 1500;
    const DWORD kSilenceMs = 60000;
    ShortRequestLimits limits(kIdleMs, kTotalMs);
    KernelHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL));
    const std::string body = "Velsor_id: 0\nVvid: 2.09@1002\n";
    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "answer held back", ScriptedReply::Body(body).HeldBy(gate.Get()) },
        { "headers, then silence", ScriptedReply::Body(body).SilentAfterHeaders(kSilenceMs) },
        { "a byte every 300 ms", ScriptedReply::Body(body + std::string(kSilenceMs / 300, 'x')).InPieces(1, 300) },
    };
    struct Row {
        std::string name;
        bool download;
        std::unique_ptr<LoopbackServer> server;
        std::unique_ptr<MessageLog> completions;
        WorkerJob* job;
        DWORD started;
    };
    std::vector<Row> rows;
    settings->m_BackupServerHost = "127.0.0.1";
    settings->m_nBackupServerPort = LoopbackServer::RefusedPort();
    const LONG baseline = ServerObjectCount.Value();
    for (const auto& c : cases) {
        for (bool download : { false, true }) {
            Row row = { std::string(c.name) + (download ? ", download" : ", check"),
                        download,
                        std::unique_ptr<LoopbackServer>(new LoopbackServer),
                        std::unique_ptr<MessageLog>(new MessageLog(WM_COMMAND)),
                        nullptr,
                        0 };
            row.server->Script(c.reply);
            settings->m_ServerHost = row.server->Host();
            settings->m_nServerPort = row.server->Port();
            const std::string updater = downloads.File(std::to_string(rows.size()) + ".exe");
            settings->m_UpdaterPath = updater.c_str();
            if (download)
                row.job =
                    new CPatchDownloadThread(row.completions->Window(), kClient, row.server->Host(), row.server->Port());
            else
                row.job = new CUpdateCheckThread(row.completions->Window(), kClient, 1, 255);
            row.started = GetTickCount();
            EXPECT_EQ(1, row.job->Create()) << row.name;
            rows.push_back(std::move(row));
        }
    }
    EXPECT_TRUE(PumpUntil(kTotalMs + 2 * kMarginMs, [&] {
        for (const Row& row : rows)
            if (row.completions->Entries().empty())
                return false;
        return true;
    }));
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(1u, row.completions->Entries().size());
        const MessageLog::Entry& done = row.completions->Entries()[0];
        // A download whose send ended at its deadline may say so (-5) if its
        // thread is first to report.
        EXPECT_TRUE(done.lParam == -1 || (row.download && done.lParam == -5)) << done.lParam;
        EXPECT_LT(done.handledAt - row.started, kTotalMs + kMarginMs);
        WorkerJob::Dispose(row.job);
    }
    // One wait for every request left behind, shorter than the silences.
    EXPECT_TRUE(PumpUntil(kIdleMs + kMarginMs, [&] { return ServerObjectCount.Value() == baseline; }))
        << ServerObjectCount.Value() - baseline << " requests still run";

    const DWORD stopping = GetTickCount();
    for (Row& row : rows)
        row.server.reset();
    EXPECT_LT(GetTickCount() - stopping, 1000u);
    EXPECT_TRUE(PumpUntil(kPatience, [&] { return ServerObjectCount.Value() == baseline; }));
    EXPECT_TRUE(FolderEntries(downloads.Path()).empty());
}

// However many checks ask a server that trickles its headers, it holds only
// a few of the process's requests: another server's check and patch are
// made as usual meanwhile.
TEST_F(ServerRequestTest, ChecksOfATricklingServerLeaveOtherServersTheirRequests)
{
    ShortRequestLimits limits(1000, 2000);
    const LONG baseline = ServerObjectCount.Value();
    std::unique_ptr<LoopbackServer> trickling(new LoopbackServer);
    trickling->Script(ScriptedReply::Body("Velsor_id: 0\n").TricklingHeadersFor(60000));
    settings->m_ServerHost = trickling->Host();
    settings->m_nServerPort = trickling->Port();
    settings->m_BackupServerHost = "127.0.0.1";
    settings->m_nBackupServerPort = LoopbackServer::RefusedPort();
    MessageLog completions(WM_COMMAND);
    std::vector<WorkerJob*> jobs;
    for (int i = 0; i < RequestInFlight::MaxRequests; ++i) {
        jobs.push_back(new CUpdateCheckThread(completions.Window(), kClient, i, 255));
        EXPECT_EQ(1, jobs.back()->Create());
    }
    // Each job has either reached the server or been turned away.
    EXPECT_TRUE(PumpUntil(kPatience,
                          [&] { return trickling->Requests().size() + completions.Entries().size() >= jobs.size(); }));
    EXPECT_EQ(static_cast<size_t>(RequestInFlight::MaxPerServer), trickling->Requests().size());

    server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
    server.Script(ScriptedReply::Body(BinaryBody(9000)));
    EXPECT_EQ(1, Check());
    EXPECT_EQ(1, Download());
    EXPECT_EQ(std::vector<std::string>{ "vlxupd.exe" }, FolderEntries(downloads.Path()));

    EXPECT_TRUE(PumpUntil(kPatience, [&] { return completions.Entries().size() == jobs.size(); }));
    for (WorkerJob* job : jobs)
        WorkerJob::Dispose(job);
    trickling.reset();
    EXPECT_TRUE(PumpUntil(kPatience, [&] { return ServerObjectCount.Value() == baseline; }));
}

// The requests in flight of the whole process are capped: with every
// place taken by servers that trickle their headers, a request to any
// other server fails at once, until one of them lets go.
TEST_F(ServerRequestTest, RequestsInFlightAreCappedForTheProcess)
{
    ShortRequestLimits limits(500, 1000);
    const LONG baseline = ServerObjectCount.Value();
    settings->m_BackupServerHost = "127.0.0.1";
    settings->m_nBackupServerPort = LoopbackServer::RefusedPort();
    MessageLog completions(WM_COMMAND);
    std::vector<std::unique_ptr<LoopbackServer>> trickling;
    std::vector<WorkerJob*> jobs;
    while (jobs.size() < static_cast<size_t>(RequestInFlight::MaxRequests)) {
        trickling.emplace_back(new LoopbackServer);
        trickling.back()->Script(ScriptedReply::Body("Velsor_id: 0\n").TricklingHeadersFor(60000));
        settings->m_ServerHost = trickling.back()->Host();
        settings->m_nServerPort = trickling.back()->Port();
        for (int i = 0; i < RequestInFlight::MaxPerServer; ++i) {
            jobs.push_back(new CUpdateCheckThread(completions.Window(), kClient, i, 255));
            EXPECT_EQ(1, jobs.back()->Create());
        }
    }
    EXPECT_TRUE(PumpUntil(kPatience, [&] { return completions.Entries().size() == jobs.size(); }));
    for (const auto& each : trickling)
        EXPECT_EQ(static_cast<size_t>(RequestInFlight::MaxPerServer), each->Requests().size());

    server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
    const DWORD start = GetTickCount();
    EXPECT_EQ(-1, Check());
    EXPECT_LT(GetTickCount() - start, 500u);
    EXPECT_EQ(0u, server.Requests().size());

    trickling.back().reset();
    EXPECT_TRUE(WaitUntil([&] { return Check() == 1; }, kPatience));
    EXPECT_EQ(1u, server.Requests().size());

    for (WorkerJob* job : jobs)
        WorkerJob::Dispose(job);
    trickling.clear();
    EXPECT_TRUE(PumpUntil(kPatience, [&] { return ServerObjectCount.Value() == baseline; }));
}

TEST(HttpConnection, CallsOutOfOrderFail)
{
    char* text = reinterpret_cast<char*>(1);
    CHttpConnection connection;
    EXPECT_EQ(0, connection.Connect());
    EXPECT_EQ(0, connection.OpenRequest("GET", "/"));
    EXPECT_EQ(0, connection.Send());
    EXPECT_EQ(-1, connection.ReadReply(&text));
    EXPECT_EQ(-1, connection.ReadBody(&text));
    EXPECT_EQ(-1, connection.DownloadToFile("x", NULL));
}

// Outside the registry sandbox, where WinINet takes the proxy from the
// environment: a proxy that refuses everything is cleared by the server.
TEST(LoopbackServer, ClearsTheProxySettings)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort());
    ScopedEnvironment environment({ { "http_proxy", proxy } });
    LoopbackServer server;
    server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
    CHttpConnection connection;
    ASSERT_EQ(1, connection.Open(server.Host(), server.Port()));
    ASSERT_EQ(1, connection.Connect());
    ASSERT_EQ(1, connection.OpenRequest("GET", "/srv/c"));
    EXPECT_EQ(1, connection.Send());
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("GET /srv/c HTTP/1.0", server.Requests()[0].requestLine);
}

// The server's end waits for none of its connections, whatever each of them
// waits for.
TEST(LoopbackServer, StopsAtOnceWhateverItWaitsFor)
{
    KernelHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL));
    const std::string request = "GET /srv/c HTTP/1.0\r\n\r\n";
    const struct {
        const char* name;
        ScriptedReply reply;
        std::string request;
    } cases[] = {
        { "a request that never ends", ScriptedReply::Body("x"), "GET /srv/c HTTP/1.0\r\n" },
        { "a client that reads nothing", ScriptedReply::Body(std::string(16 * 1024 * 1024, 'x')), request },
        { "an answer held back", ScriptedReply::Body("x").HeldBy(gate.Get()), request },
        { "silent after the headers", ScriptedReply::Body("x").SilentAfterHeaders(60000), request },
        { "a piece a minute", ScriptedReply::Body("xy").InPieces(1, 60000), request },
        { "headers a byte a minute", ScriptedReply::Body("x").HeadersInPieces(1, 60000), request },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LoopbackServer> server(new LoopbackServer);
        server->Script(c.reply);
        RawClient client(server->Port(), c.request);
        ASSERT_TRUE(client.Ok());
        ASSERT_TRUE(WaitUntil([&] { return server->OpenConnections() == 1; }, kPatience));
        // Time to get into its wait.
        Sleep(300);
        const DWORD start = GetTickCount();
        server.reset();
        EXPECT_LT(GetTickCount() - start, 1000u);
    }
}
