#include "net/RequestLimits.h"

#include "net/HttpConnection.h"

namespace {

// The slowest line a patch download still counts on, in bytes a second: a
// whole patch of the largest size gets about eight and a half minutes.
const DWORD kSlowestBytesPerSecond = 16 * 1024;

const RequestLimits kProductLimits = {
    // A check answers in a second or two; a server silent this long is down.
    20 * 1000,
    // Two servers within one minute.
    50 * 1000,
    // Half a minute without a byte: the transfer has stalled.
    30 * 1000,
    CHttpConnection::MaxPatchLength / kSlowestBytesPerSecond * 1000,
};

// Written by tests between jobs, read when a request is made.
RequestLimits g_limits = kProductLimits;

}  // namespace

RequestLimits CurrentRequestLimits()
{
    return g_limits;
}

void SetRequestLimitsForTests(const RequestLimits* limits)
{
    g_limits = limits ? *limits : kProductLimits;
}
