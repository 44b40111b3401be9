#include "net/RequestInFlight.h"

#include <string.h>

namespace {

// Host names are at most 253 characters; a longer text is no host anyway.
const size_t kHostSize = 256;

struct Slot {
    bool used;
    char host[kHostSize];
    int port;
};

// The table of the process, made and let go with the module; a request may
// run on any thread.
class Table {
public:
    Table() { InitializeCriticalSection(&m_lock); }
    ~Table() { DeleteCriticalSection(&m_lock); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The slot taken, or -1.
    int Take(const char* host, int port)
    {
        if (strlen(host) >= kHostSize)
            return -1;
        EnterCriticalSection(&m_lock);
        const int slot = CountOn(host, port) >= RequestInFlight::MaxPerServer ? -1 : FreeSlot();
        if (slot >= 0) {
            Slot& taken = m_slots[slot];
            taken.used = true;
            strcpy(taken.host, host);
            taken.port = port;
        }
        LeaveCriticalSection(&m_lock);
        return slot;
    }

    void Give(int slot)
    {
        EnterCriticalSection(&m_lock);
        m_slots[slot].used = false;
        LeaveCriticalSection(&m_lock);
    }

private:
    int CountOn(const char* host, int port) const
    {
        int count = 0;
        for (const Slot& slot : m_slots) {
            if (slot.used && slot.port == port && _stricmp(slot.host, host) == 0)
                ++count;
        }
        return count;
    }

    int FreeSlot() const
    {
        for (int i = 0; i < RequestInFlight::MaxRequests; ++i) {
            if (!m_slots[i].used)
                return i;
        }
        return -1;
    }

    CRITICAL_SECTION m_lock;
    Slot m_slots[RequestInFlight::MaxRequests] = {};
};

Table g_requests;

}  // namespace

RequestInFlight::RequestInFlight(const char* host, int port) : m_slot(g_requests.Take(host ? host : "", port))
{
}

RequestInFlight::~RequestInFlight()
{
    if (m_slot >= 0)
        g_requests.Give(m_slot);
}

bool RequestInFlight::Admitted() const
{
    return m_slot >= 0;
}
