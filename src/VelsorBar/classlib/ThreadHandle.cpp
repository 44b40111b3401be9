#include "ThreadHandle.h"

CThreadHandle::CThreadHandle()
    : m_hThread(NULL), m_dwThreadId(0), m_hParent(NULL), m_nStatus(1), m_nCommandId(DefaultCommandId)
{
}

CThreadHandle::CThreadHandle(HWND parent, int commandId)
    : m_hThread(NULL), m_dwThreadId(0), m_hParent(parent), m_nStatus(1), m_nCommandId(commandId)
{
}

CThreadHandle::CThreadHandle(const CThreadHandle& other)
    : m_hThread(NULL),
      m_dwThreadId(other.m_dwThreadId),
      m_hParent(other.m_hParent),
      m_nStatus(other.m_nStatus),
      m_nCommandId(other.m_nCommandId)
{
}

CThreadHandle& CThreadHandle::operator=(const CThreadHandle& other)
{
    // The handle stays: it belongs to this object's own thread, if any.
    m_dwThreadId = other.m_dwThreadId;
    m_hParent = other.m_hParent;
    m_nStatus = other.m_nStatus;
    m_nCommandId = other.m_nCommandId;
    return *this;
}

CThreadHandle::~CThreadHandle()
{
    Release();
}

int CThreadHandle::Create()
{
    // The thread starts suspended so that its handle is stored before the
    // thread can finish and close it.
    HANDLE thread = StartThread(&m_dwThreadId);
    if (thread == NULL) {
        m_nStatus = 0;
        return 0;
    }
    m_hThread = thread;
    ResumeThread(thread);
    return 1;
}

int CThreadHandle::Run()
{
    return 1;
}

int CThreadHandle::GetStatus() const
{
    return m_nStatus;
}

HWND CThreadHandle::GetParent() const
{
    return m_hParent;
}

void CThreadHandle::Release()
{
    // The worker and the owner may both get here; only one closes.
    HANDLE thread = static_cast<HANDLE>(InterlockedExchangePointer(&m_hThread, NULL));
    if (thread != NULL)
        CloseHandle(thread);
}
