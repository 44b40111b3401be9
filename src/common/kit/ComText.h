// Holders for the two COM value types: a BSTR freed exactly once and a
// VARIANT cleared exactly once.
#pragma once

#include <windows.h>
#include <oleauto.h>

class Bstr {
public:
    Bstr() noexcept = default;
    // A copy of a wide text; Get() stays NULL when memory runs out or text
    // is NULL.
    explicit Bstr(const wchar_t* text) noexcept : m_b(text ? SysAllocString(text) : nullptr) {}
    ~Bstr() { Reset(); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : m_b(other.Detach()) {}
    Bstr& operator=(Bstr&& other) noexcept
    {
        if (this != &other)
            Attach(other.Detach());
        return *this;
    }

    // An ANSI text converted in the given code page; NULL on failure.
    static Bstr FromAnsi(const char* text, UINT codePage = CP_ACP) noexcept
    {
        Bstr result;
        if (!text)
            return result;
        const int units = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
        if (units <= 0)
            return result;
        BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(units - 1));
        if (!b)
            return result;
        MultiByteToWideChar(codePage, 0, text, -1, b, units);
        result.Attach(b);
        return result;
    }

    // Takes over b; attaching the text already held changes nothing.
    void Attach(BSTR b) noexcept
    {
        if (b == m_b)
            return;
        BSTR old = m_b;
        m_b = b;
        SysFreeString(old);
    }
    BSTR Detach() noexcept
    {
        BSTR b = m_b;
        m_b = nullptr;
        return b;
    }
    void Reset() noexcept { Attach(nullptr); }

    BSTR Get() const noexcept { return m_b; }
    UINT Length() const noexcept { return SysStringLen(m_b); }
    // For out-parameters: frees what is held first.
    BSTR* Out() noexcept
    {
        Reset();
        return &m_b;
    }

private:
    BSTR m_b = nullptr;
};

class Variant {
public:
    Variant() noexcept { VariantInit(&m_v); }
    ~Variant() { VariantClear(&m_v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT* Get() noexcept { return &m_v; }
    const VARIANT* Get() const noexcept { return &m_v; }
    VARTYPE Type() const noexcept { return V_VT(&m_v); }
    // For out-parameters: clears what is held first.
    VARIANT* Out() noexcept
    {
        Reset();
        return &m_v;
    }
    // Clears to VT_EMPTY; the failure of VariantClear is passed on.
    HRESULT Reset() noexcept
    {
        const HRESULT hr = VariantClear(&m_v);
        VariantInit(&m_v);
        return hr;
    }
    // Moves the value into dest (which must be cleared or uninitialised);
    // this holder is left empty.
    void Detach(VARIANT* dest) noexcept
    {
        *dest = m_v;
        VariantInit(&m_v);
    }
    // Converts in place; on failure the value is unchanged.
    HRESULT ChangeType(VARTYPE type) noexcept { return VariantChangeType(&m_v, &m_v, 0, type); }
    // Copies source converted to type into this holder; source may be this
    // holder's own value (then as ChangeType).
    HRESULT CopyAs(const VARIANT& source, VARTYPE type) noexcept
    {
        if (&source == &m_v)
            return ChangeType(type);
        VARIANT* out = Out();
        return VariantChangeType(out, const_cast<VARIANT*>(&source), 0, type);
    }

private:
    VARIANT m_v;
};
