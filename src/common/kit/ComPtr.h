// One counted reference to a COM interface, released exactly once.
#pragma once

#include <windows.h>
#include <objbase.h>

template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : m_p(other.Detach()) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other)
            Attach(other.Detach());
        return *this;
    }

    // Takes over a reference the caller owns (no AddRef).
    void Attach(T* p) noexcept
    {
        T* old = m_p;
        m_p = p;
        if (old)
            old->Release();
    }
    // Hands the reference over to the caller, who must release it.
    T* Detach() noexcept
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    // Takes a reference of its own to p (AddRef).
    void Retain(T* p) noexcept
    {
        if (p)
            p->AddRef();
        Attach(p);
    }
    void Reset() noexcept { Attach(nullptr); }

    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // For out-parameters: releases what is held first.
    T** Out() noexcept
    {
        Reset();
        return &m_p;
    }
    void** OutVoid() noexcept { return reinterpret_cast<void**>(Out()); }

    // QueryInterface of source for iid into this holder; E_POINTER for a
    // missing source, and a success without an interface counts as
    // E_NOINTERFACE, so a success always leaves a pointer here. A failure
    // leaves the holder empty whatever the callee wrote: a failed call
    // hands over no reference.
    HRESULT QueryFrom(IUnknown* source, REFIID iid) noexcept
    {
        Reset();
        if (!source)
            return E_POINTER;
        const HRESULT hr = source->QueryInterface(iid, OutVoid());
        if (FAILED(hr)) {
            m_p = nullptr;
            return hr;
        }
        return m_p ? hr : E_NOINTERFACE;
    }

    // Hands out a new reference for an out-parameter.
    HRESULT CopyTo(T** out) const noexcept
    {
        if (!out)
            return E_POINTER;
        *out = m_p;
        if (m_p)
            m_p->AddRef();
        return S_OK;
    }

private:
    T* m_p = nullptr;
};
