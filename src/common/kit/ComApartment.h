// COM initialised on the calling thread for as long as the object lives:
// CoInitialize (a single-threaded apartment) at construction, and
// CoUninitialize at destruction only when that call succeeded. A thread that
// already belongs to the multithreaded apartment makes CoInitialize fail
// with RPC_E_CHANGED_MODE; COM is still usable there, and uninitialising it
// would take COM away from the thread's owner.
#pragma once

#include <windows.h>
#include <objbase.h>

class ComApartment {
public:
    ComApartment() noexcept : m_hr(CoInitialize(nullptr)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // S_OK or S_FALSE when this object initialised COM; RPC_E_CHANGED_MODE
    // when the thread is in the multithreaded apartment.
    HRESULT Result() const noexcept { return m_hr; }

private:
    HRESULT m_hr;
};
