// How long the requests to the service may take. A server that goes silent
// or answers a byte at a time must not hold a job, and with it every later
// check and patch, for the rest of the session. A job's limit is its
// deadline, handed down to each of its requests.
#pragma once

#include <windows.h>

struct RequestLimits {
    // Connecting, sending and each wait for the next bytes of a check.
    DWORD checkIdleMs;
    // A whole check, the configured server and the backup one.
    DWORD checkMs;
    // A download with no byte for this long has stopped.
    DWORD downloadIdleMs;
    // A whole download of the largest patch, even over a slow line.
    DWORD downloadMs;
};

// The limits requests are made with.
RequestLimits CurrentRequestLimits();

// For tests only: shorter limits for the requests made after it; NULL goes
// back to the product's own.
void SetRequestLimitsForTests(const RequestLimits* limits);
