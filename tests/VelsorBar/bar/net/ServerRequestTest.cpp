// The check and patch requests against the loopback server: what goes out on
// the wire, which replies count, and that a damaged or foreign download never
// stands at the target path.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "net/HttpConnection.h"
#include "net/LoopbackServer.h"
#include "net/ServerRequest.h"
#include "process/Environment.h"
#include "res/PatchProgressIds.h"
#include "install/InstallFolder.h"
#include "system/TestFiles.h"

namespace {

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
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND m_parent;
    HWND m_bar;
};

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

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

    LoopbackServer server;
    TempDir downloads;
    std::string target = downloads.File("vlxupd.exe");
    std::string reply;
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
    ScriptedReply headers = ScriptedReply::Headers({ "velsor_id: 0", "Vvid: 2.09@1002" });
    headers.body = "Velsor_id: 1\n";
    headers.length = ScriptedReply::Length::Absent;
    server.Script(headers);
    EXPECT_EQ(1, Check());
    EXPECT_EQ(0u, reply.find("HTTP/1.0 200 OK\r\n")) << reply;
    EXPECT_NE(std::string::npos, reply.find("velsor_id: 0\r\n")) << reply;
    EXPECT_EQ(std::string::npos, reply.find("Velsor_id: 1")) << reply;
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
    std::string body = "Velsor_id: 0\r\nVisrv: img.test@81\r\n";
    body += std::string(3000, 'x');
    ScriptedReply slow = ScriptedReply::Body(body);
    slow.pieceSize = 7;
    slow.pieceDelayMs = 1;
    server.Script(slow);
    EXPECT_EQ(1, Check());
    EXPECT_EQ(body, reply);
}

TEST_F(ServerRequestTest, UnreadableCheckRepliesGiveNoReply)
{
    ScriptedReply noLength = ScriptedReply::Body("Velsor_id: 0\n");
    noLength.length = ScriptedReply::Length::Absent;
    ScriptedReply zeroLength = ScriptedReply::Body("");
    ScriptedReply shortBody = ScriptedReply::Body("Velsor_id: 0\n");
    shortBody.length = ScriptedReply::Length::Given;
    shortBody.givenLength = "40";
    ScriptedReply earlyClose = ScriptedReply::Body("Velsor_id: 0\nVvid: 2.09\n");
    earlyClose.closeAfter = 5;
    ScriptedReply huge = ScriptedReply::Body("Velsor_id: 0\n");
    huge.length = ScriptedReply::Length::Given;
    huge.givenLength = "4294967295";
    ScriptedReply overCap = ScriptedReply::Body("Velsor_id: 0\n" + std::string(CHttpConnection::MaxReplyLength, 'x'));
    ScriptedReply silent;
    silent.closeWithoutAnswer = true;

    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "no Content-Length", noLength }, { "Content-Length 0", zeroLength },  { "short body", shortBody },
        { "early close", earlyClose },     { "huge Content-Length", huge },     { "over 64 KB", overCap },
        { "closed without answer", silent },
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
    const std::string body = Pattern(5000);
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
    const std::string body = Pattern(12345);
    ScriptedReply slow = ScriptedReply::Body(body);
    slow.pieceSize = 331;
    slow.pieceDelayMs = 1;
    server.Script(slow);
    ProgressRecorder progress;
    EXPECT_EQ(1, Download(progress.Window()));
    EXPECT_EQ("range 0-3;pos 0;pos 0;pos 1;pos 2;", Trace(progress));
    std::string written;
    ASSERT_TRUE(ReadFileBytes(target, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
}

TEST_F(ServerRequestTest, DownloadWithoutProgressWindow)
{
    const std::string body = Pattern(20000);
    server.Script(ScriptedReply::Body(body));
    EXPECT_EQ(1, Download());
    std::string written;
    ASSERT_TRUE(ReadFileBytes(target, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
}

TEST_F(ServerRequestTest, FailedDownloadsLeaveNoFile)
{
    const std::string body = Pattern(9000);
    ScriptedReply shortBody = ScriptedReply::Body(body);
    shortBody.length = ScriptedReply::Length::Given;
    shortBody.givenLength = "9001";
    ScriptedReply earlyClose = ScriptedReply::Body(body);
    earlyClose.closeAfter = 6000;
    ScriptedReply headersOnly = ScriptedReply::Body(body);
    headersOnly.closeAfter = 0;
    ScriptedReply notFound = ScriptedReply::Status("HTTP/1.0 404 Not Found", "<html>not here</html>");
    ScriptedReply redirect = ScriptedReply::Status("HTTP/1.0 302 Found", body);
    redirect.headers = { "Location: http://127.0.0.1:1/x" };
    ScriptedReply serverError = ScriptedReply::Status("HTTP/1.0 500 Server Error", body);
    ScriptedReply noLength = ScriptedReply::Body(body);
    noLength.length = ScriptedReply::Length::Absent;
    ScriptedReply huge = ScriptedReply::Body(body);
    huge.length = ScriptedReply::Length::Given;
    huge.givenLength = "4294967295";
    ScriptedReply overCap = ScriptedReply::Body(body);
    overCap.length = ScriptedReply::Length::Given;
    overCap.givenLength = std::to_string(CHttpConnection::MaxPatchLength + 1);
    ScriptedReply empty = ScriptedReply::Body("");
    ScriptedReply silent;
    silent.closeWithoutAnswer = true;

    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "short body", shortBody },         { "early close", earlyClose },
        { "close after headers", headersOnly }, { "404 page", notFound },
        { "302 redirect", redirect },        { "500 page", serverError },
        { "no Content-Length", noLength },   { "huge Content-Length", huge },
        { "over the cap", overCap },         { "Content-Length 0", empty },
        { "closed without answer", silent },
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
    ScriptedReply earlyClose = ScriptedReply::Body(Pattern(8000));
    earlyClose.closeAfter = 100;
    server.Script(earlyClose);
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
