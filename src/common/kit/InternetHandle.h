// WinINet handles (sessions, connections, requests) in the kit's holder.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "UniqueHandle.h"

struct InternetHandleTraits {
    using Type = HINTERNET;
    static Type Invalid() { return NULL; }
    static void Close(Type h) { InternetCloseHandle(h); }
};
using InternetHandle = UniqueHandle<InternetHandleTraits>;
