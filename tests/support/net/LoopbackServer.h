// A scripted HTTP server for tests: a Winsock thread of the test process,
// listening on 127.0.0.1 and a free port. Each connection gets the next
// scripted reply (status line, headers, a Content-Length that is right,
// absent or made up, a body or the headers sent whole or in pieces, an
// early close, a slow answer), and every request line and header block is
// recorded. Connections are answered each on a thread of its own, so a slow
// answer holds no other; every wait of the server watches its stop, so the
// server's end is never held up by a client, however slow.
//
//   LoopbackServer server;
//   server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
//   ... code under test talks to server.Host() : server.Port() ...
//   EXPECT_EQ("GET /srv/c?... HTTP/1.0", server.Requests()[0].requestLine);
//
// Constructing a server clears the proxy settings of the process
// (http_proxy and HTTP_PROXY), so that WinINet goes to loopback directly.
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

#include "kit/UniqueHandle.h"

struct ScriptedReply {
    enum class Length { OfBody, Absent, Given };

    std::string statusLine = "HTTP/1.0 200 OK";
    std::vector<std::string> headers;  // lines without their CR LF
    std::string body;
    Length length = Length::OfBody;    // the Content-Length header sent
    std::string givenLength;           // its value with Length::Given
    size_t pieceSize = 0;              // body in pieces of this many bytes; 0: at once
    DWORD pieceDelayMs = 0;            // pause before each piece after the first
    size_t headPieceSize = 0;          // status line and headers in pieces; 0: at once
    DWORD headPieceDelayMs = 0;        // pause before each of those after the first
    size_t closeAfter = SIZE_MAX;      // close once this many body bytes are out
    bool closeWithoutAnswer = false;   // read the request, answer nothing, close
    HANDLE gate = nullptr;             // answer only once this event is set
    DWORD silenceMs = 0;               // after the headers, nothing for this long, then close

    // A 200 reply whose body is the text.
    static ScriptedReply Body(const std::string& body);
    // A 200 reply carrying the lines as response headers, with an empty body.
    static ScriptedReply Headers(const std::vector<std::string>& lines);
    // A reply with another status line ("HTTP/1.0 404 Not Found") and body.
    static ScriptedReply Status(const std::string& statusLine, const std::string& body);
    // Reads the request and closes without a byte of answer.
    static ScriptedReply Silence();

    ScriptedReply& WithoutLength();
    ScriptedReply& AnnouncingLength(const std::string& value);
    ScriptedReply& ClosingAfter(size_t bodyBytes);
    ScriptedReply& InPieces(size_t size, DWORD delayMs);
    // The status line and headers in pieces of size bytes, a pause of
    // delayMs before each after the first (a server that trickles its
    // headers).
    ScriptedReply& HeadersInPieces(size_t size, DWORD delayMs);
    // The status line and headers a byte every 300 ms, padded to last about
    // ms in all: a server that keeps a request busy however short the
    // client's waits for each byte are.
    ScriptedReply& TricklingHeadersFor(DWORD ms);
    ScriptedReply& HeldBy(HANDLE answerGate);
    // Sends the headers, then not a byte of the body for ms, then closes.
    ScriptedReply& SilentAfterHeaders(DWORD ms);
};

// size bytes of every value, in an order that shows a shifted or torn copy.
std::string BinaryBody(size_t size);

struct RecordedRequest {
    std::string requestLine;  // "GET /srv/c?i=... HTTP/1.0"
    std::string headers;      // the lines after it, each ending in CR LF, without the empty line
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool Ok() const { return m_thread != nullptr; }
    const char* Host() const { return "127.0.0.1"; }
    int Port() const { return m_port; }

    // Replies are used in the order scripted, one a connection; the last one
    // also answers every later connection until another is scripted. With
    // none scripted: 404.
    void Script(const ScriptedReply& reply);

    std::vector<RecordedRequest> Requests() const;
    // Waits until count requests have arrived; false after the time-out.
    bool WaitForRequests(size_t count, DWORD timeoutMs) const;
    // The connections being answered now.
    size_t OpenConnections() const;

    // A loopback port nobody listens on: connecting to it is refused.
    static int RefusedPort();

private:
    struct Connection;
    static DWORD WINAPI ThreadMain(LPVOID self);
    static DWORD WINAPI ConnectionMain(LPVOID connection);
    void Serve();
    void Accept();
    void Answer(SOCKET client, const ScriptedReply& reply);
    ScriptedReply NextReply();
    bool WaitGate(HANDLE gate) const;
    // Waits until the socket can be read (or written); false once the
    // server stops or after its patience.
    bool WaitSocket(SOCKET s, bool write) const;
    std::string ReadRequest(SOCKET client) const;
    bool SendAll(SOCKET client, const char* data, size_t length) const;
    bool SendPieces(SOCKET client, const std::string& data, size_t pieceSize, DWORD delayMs) const;

    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    HANDLE m_stop = nullptr;
    HANDLE m_thread = nullptr;
    mutable CRITICAL_SECTION m_lock;
    std::vector<ScriptedReply> m_replies;
    size_t m_next = 0;
    std::vector<RecordedRequest> m_requests;
    std::vector<KernelHandle> m_connections;  // the threads answering, ended or not
};
