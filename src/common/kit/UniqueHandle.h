// One owner for a Windows handle, closed exactly once. A traits class names
// the handle type, its "no handle" value and how it is closed.
#pragma once

#include <windows.h>

#include <stdio.h>

template <class Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Type h) noexcept : m_h(h) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_h(other.Detach()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Attach(other.Detach());
        return *this;
    }

    // Takes over h; attaching the handle already held changes nothing.
    void Attach(Type h) noexcept
    {
        if (h == m_h)
            return;
        Type old = m_h;
        m_h = h;
        if (old != Traits::Invalid())
            Traits::Close(old);
    }
    Type Detach() noexcept
    {
        Type h = m_h;
        m_h = Traits::Invalid();
        return h;
    }
    void Reset() noexcept { Attach(Traits::Invalid()); }

    Type Get() const noexcept { return m_h; }
    explicit operator bool() const noexcept { return m_h != Traits::Invalid(); }
    // For out-parameters: closes what is held first.
    Type* Out() noexcept
    {
        Reset();
        return &m_h;
    }

private:
    Type m_h = Traits::Invalid();
};

// Threads, processes, mutexes, events: NULL when absent.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return NULL; }
    static void Close(Type h) { CloseHandle(h); }
};
using KernelHandle = UniqueHandle<KernelHandleTraits>;

// Files from CreateFile: INVALID_HANDLE_VALUE when absent.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandle(h); }
};
using FileHandle = UniqueHandle<FileHandleTraits>;

struct RegKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return NULL; }
    static void Close(Type h) { RegCloseKey(h); }
};
using RegKey = UniqueHandle<RegKeyTraits>;

struct MenuHandleTraits {
    using Type = HMENU;
    static Type Invalid() { return NULL; }
    static void Close(Type h) { DestroyMenu(h); }
};
using MenuHandle = UniqueHandle<MenuHandleTraits>;

struct ModuleHandleTraits {
    using Type = HMODULE;
    static Type Invalid() { return NULL; }
    static void Close(Type h) { FreeLibrary(h); }
};
using ModuleHandle = UniqueHandle<ModuleHandleTraits>;

// Bitmaps, brushes, fonts.
struct GdiObjectTraits {
    using Type = HGDIOBJ;
    static Type Invalid() { return NULL; }
    static void Close(Type h) { DeleteObject(h); }
};
using GdiObject = UniqueHandle<GdiObjectTraits>;

struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { FindClose(h); }
};
using FindHandle = UniqueHandle<FindHandleTraits>;

// C runtime streams.
struct StdFileTraits {
    using Type = FILE*;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { fclose(h); }
};
using StdFile = UniqueHandle<StdFileTraits>;
