/*
 * Loads a Simple MAPI library and wraps its calls. The order is Load, Logon, one send, Logoff. A
 * session handle exists only after a successful Load, which requires MAPILogon, MAPISendMail and
 * MAPILogoff to be found. Because of that, Logoff and the sends can call their entry points
 * without testing them for NULL. The library handle is never stored, so the library stays loaded
 * after the session ends.
 */
#include "SimpleMapiSession.h"

#include <stdio.h>
#include <string.h>

#include "kit/UniqueHandle.h"

namespace {

// The attachment's full path as Simple MAPI is given it.
constexpr size_t kAttachmentPathSize = 256;

// Kept as a writable array because lpszNoteText is a non-const char pointer.
char g_emptyNote[] = "";

template <class Entry>
Entry EntryPoint(HMODULE library, const char* name) noexcept
{
    // The cast through void* turns the exported address into the typed entry point.
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

void SimpleMapiSession::Reset() noexcept
{
    m_session = 0;
    m_logon = nullptr;
    m_logoff = nullptr;
    m_sendMail = nullptr;
    m_resolveName = nullptr;
    m_freeBuffer = nullptr;
}

ULONG SimpleMapiSession::Load(const char* libraryPath) noexcept
{
    if (!libraryPath)
        return MAPI_E_INVALID_SESSION;
    // On a failed lookup, ModuleHandle frees the library when it goes out of scope.
    ModuleHandle library(LoadLibraryA(libraryPath));
    if (!library)
        return static_cast<ULONG>(E_FAIL);
    m_logon = EntryPoint<LPMAPILOGON>(library.Get(), "MAPILogon");
    m_sendMail = EntryPoint<LPMAPISENDMAIL>(library.Get(), "MAPISendMail");
    m_resolveName = EntryPoint<LPMAPIRESOLVENAME>(library.Get(), "MAPIResolveName");
    m_logoff = EntryPoint<LPMAPILOGOFF>(library.Get(), "MAPILogoff");
    m_freeBuffer = EntryPoint<LPMAPIFREEBUFFER>(library.Get(), "MAPIFreeBuffer");
    // MAPIResolveName and MAPIFreeBuffer may be missing: no mail needs them.
    if (!m_logon || !m_sendMail || !m_logoff) {
        Reset();
        return static_cast<ULONG>(E_FAIL);
    }
    // Detach keeps the library loaded after library goes out of scope.
    library.Detach();
    return SUCCESS_SUCCESS;
}

ULONG SimpleMapiSession::Logon() noexcept
{
    if (m_session)
        return SUCCESS_SUCCESS;
    if (!m_logon)
        return MAPI_E_INVALID_SESSION;
    const ULONG result = m_logon(0, nullptr, nullptr, MAPI_LOGON_UI | MAPI_NEW_SESSION, 0, &m_session);
    // A success code without a session handle still counts as failure.
    return m_session ? result : MAPI_E_INVALID_SESSION;
}

ULONG SimpleMapiSession::Logoff() noexcept
{
    if (!m_session)
        return MAPI_E_INVALID_SESSION;
    const ULONG result = m_logoff(m_session, 0, 0, 0);
    // The handle is kept when logoff fails, so Logoff can be called again.
    if (result == SUCCESS_SUCCESS)
        m_session = 0;
    return result;
}

bool SimpleMapiSession::AttachmentPathFits(const char* folder, const char* fileName) noexcept
{
    // "< 256" keeps room for the NUL: a 200-character folder plus a 55-character name fits
    // exactly.
    return strlen(folder) + strlen(fileName) < kAttachmentPathSize;
}

ULONG SimpleMapiSession::SendFileMail(const char* fileName, const char* folder, const char* subject) noexcept
{
    if (!m_session)
        return MAPI_E_INVALID_SESSION;
    if (!AttachmentPathFits(folder, fileName))
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    char path[kAttachmentPathSize];
    snprintf(path, sizeof(path), "%s%s", folder, fileName);
    MapiFileDesc file = {};
    file.lpszPathName = path;
    // The reader sees the file's own name, without the folders it lies in.
    const char* lastSeparator = strrchr(fileName, '\\');
    // "sub\\page.htm" is shown as "page.htm".
    file.lpszFileName = const_cast<char*>(lastSeparator != NULL ? lastSeparator + 1 : fileName);
    MapiMessage message = {};
    message.lpszSubject = const_cast<char*>(subject);
    message.lpszNoteText = g_emptyNote;
    message.nFileCount = 1;
    message.lpFiles = &file;
    return Send(&message);
}

ULONG SimpleMapiSession::SendTextMail(const char* noteText, const char* subject) noexcept
{
    if (!m_session)
        return MAPI_E_INVALID_SESSION;
    MapiMessage message = {};
    message.lpszSubject = const_cast<char*>(subject);
    message.lpszNoteText = const_cast<char*>(noteText);
    return Send(&message);
}

// The logon handle stays out of the call: the compose window opens a
// session of the client's own choosing.
ULONG SimpleMapiSession::Send(MapiMessage* message) noexcept
{
    return m_sendMail(0, 0, message, MAPI_DIALOG, 0);
}
