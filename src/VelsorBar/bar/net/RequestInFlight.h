// RequestInFlight: a request to the service, counted from its start until
// WinINet has let go of it. A request ends at its deadline, but what
// WinINet still does for it may go on (its own worker keeps a socket for as
// long as a trickling server keeps it busy), so the requests in flight are
// bounded: only a few to one server at a time, whatever their deadlines,
// so that one server cannot take the requests of others; and only so many
// in the process.
#pragma once

#include <windows.h>

class RequestInFlight {
public:
    enum { MaxRequests = 16, MaxPerServer = 4 };

    // Counts the request, when it is admitted.
    RequestInFlight(const char* host, int port);
    ~RequestInFlight();
    RequestInFlight(const RequestInFlight&) = delete;
    RequestInFlight& operator=(const RequestInFlight&) = delete;

    // false: it must not be made (see above); nothing is counted.
    bool Admitted() const;

private:
    int m_slot;
};
