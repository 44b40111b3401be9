/*
 * The constructor binds a listener to a free loopback port and starts Serve on a thread. Serve
 * accepts each connection, pairs it with the reply from NextReply and starts a thread for it that
 * runs Answer. Answer records the parsed request, then sends the scripted header block and body,
 * pausing, holding or stopping early as the reply says. The critical section guards the scripted
 * replies, the read index, the recorded requests and the connection threads, which all these
 * threads share. Every wait watches m_stop; the destructor sets it before joining the listener
 * thread and then each connection thread.
 */
#include "net/LoopbackServer.h"

#include <stdlib.h>
#include <string.h>

#include <utility>

#include "process/WaitUntil.h"

namespace {

// No request of the tests is near this long; a longer one is cut.
const size_t kMaxRequest = 64 * 1024;
// Nothing the server waits for takes longer, so a broken test cannot hang.
const DWORD kPatienceMs = 30000;
// How often a wait on a socket looks at the stop event.
const long kTickUs = 20000;

// Used as a function-local static, so Winsock 2.2 is started on first use and cleaned up at
// process exit, and only when it started.
class WinsockUser {
public:
    WinsockUser()
    {
        WSADATA data;
        m_ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockUser()
    {
        if (m_ok)
            WSACleanup();
    }

private:
    bool m_ok;
};

void ClearProxySettings()
{
    // Each name is emptied in the Win32 environment and also in the C runtime's copy that getenv
    // reads. _putenv with "name=" removes it from that copy.
    static const char* const kNames[] = { "http_proxy", "HTTP_PROXY" };
    for (const char* name : kNames) {
        SetEnvironmentVariableA(name, nullptr);
        std::string assignment = std::string(name) + "=";
        _putenv(assignment.c_str());
    }
}

SOCKET LoopbackSocket(int port)
{
    // Called with port 0, the system picks a free port. If binding fails, the socket is closed and
    // INVALID_SOCKET returned, so callers check one value.
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return s;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

int BoundPort(SOCKET s)
{
    sockaddr_in address = {};
    int size = sizeof address;
    // Reads back the port the system chose; 0 when it cannot be read.
    if (getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// For "GET / HTTP/1.0\r\nA: b\r\n\r\n", lineEnd is 14 and blockEnd 20, so the headers are
// substr(16, 6), "A: b\r\n". With no header lines, blockEnd equals lineEnd and the headers stay
// empty.
RecordedRequest Parse(const std::string& request)
{
    RecordedRequest recorded;
    const size_t lineEnd = request.find("\r\n");
    recorded.requestLine = request.substr(0, lineEnd);
    if (lineEnd == std::string::npos)
        return recorded;
    const size_t blockEnd = request.find("\r\n\r\n");
    if (blockEnd != std::string::npos && blockEnd > lineEnd)
        recorded.headers = request.substr(lineEnd + 2, blockEnd - lineEnd);
    return recorded;
}

// Body("abc") gives "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n". With Length::Absent no
// Content-Length line is written.
std::string HeaderBlock(const ScriptedReply& reply)
{
    std::string block = reply.statusLine + "\r\n";
    for (const std::string& line : reply.headers)
        block += line + "\r\n";
    if (reply.length == ScriptedReply::Length::OfBody)
        block += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    else if (reply.length == ScriptedReply::Length::Given)
        block += "Content-Length: " + reply.givenLength + "\r\n";
    return block + "\r\n";
}

}  // namespace

ScriptedReply ScriptedReply::Body(const std::string& body)
{
    ScriptedReply reply;
    reply.body = body;
    return reply;
}

ScriptedReply ScriptedReply::Headers(const std::vector<std::string>& lines)
{
    ScriptedReply reply;
    reply.headers = lines;
    return reply;
}

ScriptedReply ScriptedReply::Status(const std::string& statusLine, const std::string& body)
{
    ScriptedReply reply;
    reply.statusLine = statusLine;
    reply.body = body;
    return reply;
}

ScriptedReply ScriptedReply::Silence()
{
    ScriptedReply reply;
    // Answer still reads and records the request; it only skips the answer.
    reply.closeWithoutAnswer = true;
    return reply;
}

ScriptedReply& ScriptedReply::WithoutLength()
{
    length = Length::Absent;
    return *this;
}

ScriptedReply& ScriptedReply::AnnouncingLength(const std::string& value)
{
    length = Length::Given;
    givenLength = value;
    return *this;
}

ScriptedReply& ScriptedReply::ClosingAfter(size_t bodyBytes)
{
    // Answer sends the smaller of this count and the body's size, so the default SIZE_MAX sends
    // the whole body.
    closeAfter = bodyBytes;
    return *this;
}

ScriptedReply& ScriptedReply::InPieces(size_t size, DWORD delayMs)
{
    pieceSize = size;
    pieceDelayMs = delayMs;
    return *this;
}

ScriptedReply& ScriptedReply::HeadersInPieces(size_t size, DWORD delayMs)
{
    headPieceSize = size;
    headPieceDelayMs = delayMs;
    return *this;
}

ScriptedReply& ScriptedReply::TricklingHeadersFor(DWORD ms)
{
    const DWORD kByteEveryMs = 300;
    // One padding byte per 300 ms: 3000 ms gives 10 'p's. The whole header block then goes out a
    // byte at a time with that pause between bytes.
    headers.push_back("X-Padding: " + std::string(ms / kByteEveryMs, 'p'));
    return HeadersInPieces(1, kByteEveryMs);
}

ScriptedReply& ScriptedReply::HeldBy(HANDLE answerGate)
{
    gate = answerGate;
    return *this;
}

ScriptedReply& ScriptedReply::SilentAfterHeaders(DWORD ms)
{
    silenceMs = ms;
    return *this;
}

std::string BinaryBody(size_t size)
{
    // The byte at i is (i*7 + i/251) & 0xFF: i = 0, 1, 2 give 0, 7, 14, and i = 251 gives 1758 &
    // 0xFF = 222.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

LoopbackServer::LoopbackServer()
{
    // Proxies are cleared on every construction, before the listener opens.
    ClearProxySettings();
    InitializeCriticalSection(&m_lock);
    static WinsockUser winsock;
    m_listener = LoopbackSocket(0);
    // On failure the thread is never started, so Ok() is false. The destructor copes with the null
    // handles.
    if (m_listener == INVALID_SOCKET || listen(m_listener, SOMAXCONN) != 0)
        return;
    m_port = BoundPort(m_listener);
    // Manual reset: once set, the stop stays visible to every wait on every thread.
    m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
}

LoopbackServer::~LoopbackServer()
{
    // Stop first, then join the listener thread, so no new connection thread appears while the
    // list below is walked.
    if (m_thread) {
        SetEvent(m_stop);
        WaitForSingleObject(m_thread, kPatienceMs);
        CloseHandle(m_thread);
    }
    // Every wait of a connection watches the stop event: they end promptly.
    for (const KernelHandle& connection : m_connections)
        WaitForSingleObject(connection.Get(), kPatienceMs);
    // The listener is closed only after Serve has ended, since Serve selects on it.
    if (m_listener != INVALID_SOCKET)
        closesocket(m_listener);
    if (m_stop)
        CloseHandle(m_stop);
    DeleteCriticalSection(&m_lock);
}

void LoopbackServer::Script(const ScriptedReply& reply)
{
    EnterCriticalSection(&m_lock);
    m_replies.push_back(reply);
    LeaveCriticalSection(&m_lock);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const
{
    EnterCriticalSection(&m_lock);
    std::vector<RecordedRequest> copy = m_requests;
    LeaveCriticalSection(&m_lock);
    return copy;
}

bool LoopbackServer::WaitForRequests(size_t count, DWORD timeoutMs) const
{
    // Polls Requests(), taking a locked copy each time.
    return WaitUntil([&] { return Requests().size() >= count; }, timeoutMs);
}

size_t LoopbackServer::OpenConnections() const
{
    size_t open = 0;
    EnterCriticalSection(&m_lock);
    for (const KernelHandle& connection : m_connections)
        open += WaitForSingleObject(connection.Get(), 0) == WAIT_TIMEOUT ? 1 : 0;
    LeaveCriticalSection(&m_lock);
    return open;
}

int LoopbackServer::RefusedPort()
{
    static WinsockUser winsock;
    // The port is bound to learn a free number, then closed so that nothing listens on it.
    SOCKET s = LoopbackSocket(0);
    if (s == INVALID_SOCKET)
        return 0;
    const int port = BoundPort(s);
    closesocket(s);
    return port;
}

struct LoopbackServer::Connection {
    LoopbackServer* server;
    SOCKET client;
    ScriptedReply reply;
};

DWORD WINAPI LoopbackServer::ThreadMain(LPVOID self)
{
    static_cast<LoopbackServer*>(self)->Serve();
    return 0;
}

DWORD WINAPI LoopbackServer::ConnectionMain(LPVOID started)
{
    Connection* connection = static_cast<Connection*>(started);
    LoopbackServer* server = connection->server;
    server->Answer(connection->client, connection->reply);
    // A server that stops cuts its connections off (a reset, not the rest
    // of what was queued), so that no client goes on reading after it.
    if (WaitForSingleObject(server->m_stop, 0) == WAIT_OBJECT_0) {
        const linger cut = { 1, 0 };
        setsockopt(connection->client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&cut), sizeof cut);
    }
    closesocket(connection->client);
    // The thread owns the Connection once started and deletes it here.
    delete connection;
    return 0;
}

void LoopbackServer::Serve()
{
    // WaitSocket returns at least every tick, so the loop sees the stop within about 20 ms.
    while (WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT) {
        if (WaitSocket(m_listener, false))
            Accept();
    }
}

// The next scripted reply goes to the connection in the order they came.
void LoopbackServer::Accept()
{
    SOCKET client = accept(m_listener, nullptr, nullptr);
    if (client == INVALID_SOCKET)
        return;
    u_long nonBlocking = 1;
    // Non-blocking, so recv and send never hang past the stop. WaitSocket judges readiness, and
    // WSAEWOULDBLOCK is retried.
    ioctlsocket(client, FIONBIO, &nonBlocking);
    // The reply is taken here on the listener thread, so replies follow the order connections are
    // accepted, not the order their requests finish.
    Connection* connection = new Connection{ this, client, NextReply() };
    KernelHandle thread(CreateThread(nullptr, 0, ConnectionMain, connection, 0, nullptr));
    // Without a thread the connection is closed unanswered and no request is recorded.
    if (!thread) {
        closesocket(client);
        delete connection;
        return;
    }
    EnterCriticalSection(&m_lock);
    // The handle is kept so the destructor can join the thread and OpenConnections can count it.
    m_connections.push_back(std::move(thread));
    LeaveCriticalSection(&m_lock);
}

void LoopbackServer::Answer(SOCKET client, const ScriptedReply& reply)
{
    // The request is recorded before the gate, so a test can WaitForRequests while the answer is
    // still held.
    const RecordedRequest request = Parse(ReadRequest(client));
    EnterCriticalSection(&m_lock);
    m_requests.push_back(request);
    LeaveCriticalSection(&m_lock);

    // WaitGate fails on stop or after its patience. Nothing is sent then, and ConnectionMain
    // closes the socket.
    if (!WaitGate(reply.gate) || reply.closeWithoutAnswer)
        return;
    if (!SendPieces(client, HeaderBlock(reply), reply.headPieceSize, reply.headPieceDelayMs))
        return;
    if (reply.silenceMs) {
        // Waiting on m_stop lets a stopping server end the silence early. After it the connection
        // is closed with no body.
        WaitForSingleObject(m_stop, reply.silenceMs);
        return;
    }
    // A 10-byte body with ClosingAfter(4) sends 4 bytes and then shuts down.
    const size_t total = reply.body.size() < reply.closeAfter ? reply.body.size() : reply.closeAfter;
    if (!SendPieces(client, reply.body.substr(0, total), reply.pieceSize, reply.pieceDelayMs))
        return;
    // Shutting down sends the end of the stream, so a client reading without a Content-Length sees
    // where the body ends.
    shutdown(client, SD_SEND);
}

ScriptedReply LoopbackServer::NextReply()
{
    EnterCriticalSection(&m_lock);
    ScriptedReply reply = ScriptedReply::Status("HTTP/1.0 404 Not Found", "not scripted");
    if (!m_replies.empty()) {
        // With replies A and B scripted, connections get A, B, B, B… If C is scripted later,
        // m_next is again below the size, so the next connection gets C.
        reply = m_replies[m_next < m_replies.size() ? m_next : m_replies.size() - 1];
        // Past the end it stays at the end, so that a reply scripted later
        // answers the next connection.
        if (m_next < m_replies.size())
            ++m_next;
    }
    LeaveCriticalSection(&m_lock);
    return reply;
}

bool LoopbackServer::WaitGate(HANDLE gate) const
{
    if (!gate)
        return true;
    HANDLE both[] = { gate, m_stop };
    // Only a set gate returns WAIT_OBJECT_0; with both set, the lower index, the gate, is
    // reported. A stop or the time-out gives false.
    return WaitForMultipleObjects(2, both, FALSE, kPatienceMs) == WAIT_OBJECT_0;
}

bool LoopbackServer::WaitSocket(SOCKET s, bool write) const
{
    const DWORD start = GetTickCount();
    // The tick difference is unsigned, so it stays right across a wrap of GetTickCount.
    while (WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT && GetTickCount() - start < kPatienceMs) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(s, &ready);
        timeval tick = { 0, kTickUs };
        // Winsock ignores the first argument. 0 means the tick passed with nothing ready and the
        // loop goes on; an error (-1) gives false.
        const int found = select(0, write ? nullptr : &ready, write ? &ready : nullptr, nullptr, &tick);
        if (found != 0)
            return found > 0;
    }
    return false;
}

// Reads up to the empty line that ends the request's header block.
std::string LoopbackServer::ReadRequest(SOCKET client) const
{
    std::string request;
    char buffer[2048];
    // Reading stops at the empty line, at 64 KiB, or when WaitSocket gives up. Any request body
    // that arrived in the same chunks is kept as well.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest && WaitSocket(client, false)) {
        const int got = recv(client, buffer, sizeof buffer, 0);
        // The socket was reported readable but has nothing yet, so wait again.
        if (got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
            continue;
        // 0 is the client's orderly close; what arrived so far is returned.
        if (got <= 0)
            break;
        request.append(buffer, static_cast<size_t>(got));
    }
    return request;
}

bool LoopbackServer::SendAll(SOCKET client, const char* data, size_t length) const
{
    while (length > 0) {
        if (!WaitSocket(client, true))
            return false;
        const int sent = send(client, data, static_cast<int>(length), 0);
        if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
            continue;
        if (sent <= 0)
            return false;
        // send may take fewer bytes than offered, so the rest is sent on the next pass.
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

// The data whole (pieceSize 0) or in pieces, each after the first delayed.
bool LoopbackServer::SendPieces(SOCKET client, const std::string& data, size_t pieceSize, DWORD delayMs) const
{
    // 10 bytes with pieceSize 4 go out as 4, 4 and 2, with a pause before the second and the
    // third. Empty data gets a step of 1, and the loop does not run.
    const size_t piece = pieceSize ? pieceSize : (data.empty() ? 1 : data.size());
    for (size_t sent = 0; sent < data.size(); sent += piece) {
        // A stop during a pause ends the send and makes Answer return without shutting down.
        if (sent > 0 && delayMs && WaitForSingleObject(m_stop, delayMs) == WAIT_OBJECT_0)
            return false;
        const size_t length = data.size() - sent < piece ? data.size() - sent : piece;
        if (!SendAll(client, data.data() + sent, length))
            return false;
    }
    return true;
}
