// Shorter limits for the service requests made while it lives, so that a
// test of a silent or slow server ends in a second or two; the product's
// limits come back with its end.
//
//   ShortRequestLimits limits(500, 1500);  // no byte for 0.5 s, or 1.5 s in all
#pragma once

#include "net/RequestLimits.h"

class ShortRequestLimits {
public:
    ShortRequestLimits(DWORD idleMs, DWORD totalMs)
    {
        const RequestLimits limits = { idleMs, totalMs, idleMs, totalMs };
        SetRequestLimitsForTests(&limits);
    }
    ~ShortRequestLimits() { SetRequestLimitsForTests(nullptr); }
    ShortRequestLimits(const ShortRequestLimits&) = delete;
    ShortRequestLimits& operator=(const ShortRequestLimits&) = delete;
};
