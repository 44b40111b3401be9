// RequestInFlight: a request to the service, counted while it runs, with
// its server and its deadline. Some WinINet calls cannot be ended from
// outside (a server that sends its headers a byte at a time keeps the send
// busy for as long as it likes), so a request may run on past its deadline,
// its job reported failed and its thread left to it. Such requests are
// bounded: while one to a server runs past its deadline, every new request
// to that server fails at once, and only so many requests run at a time in
// the process.
#pragma once

#include <windows.h>

#include "threads/Deadline.h"

class RequestInFlight {
public:
    enum { MaxRequests = 16 };

    // Counts the request, when it is admitted.
    RequestInFlight(const char* host, int port, const Deadline& deadline);
    ~RequestInFlight();
    RequestInFlight(const RequestInFlight&) = delete;
    RequestInFlight& operator=(const RequestInFlight&) = delete;

    // false: it must not be made (see above); nothing is counted.
    bool Admitted() const;

private:
    int m_slot;
};
