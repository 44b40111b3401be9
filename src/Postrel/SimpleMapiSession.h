// One use of a Simple MAPI library: its entry points, a logon, one mail sent
// through the client's compose window, a logoff. Results are Simple MAPI
// codes (SUCCESS_SUCCESS, MAPI_E_INVALID_SESSION, ...) or E_FAIL where said.
#pragma once

#include <windows.h>
#include <mapi.h>

class SimpleMapiSession {
public:
    SimpleMapiSession() noexcept { Reset(); }

    // Forgets the logon handle and the entry points.
    void Reset() noexcept;

    // Loads the library and finds its entry points: MAPI_E_INVALID_SESSION
    // for no path, E_FAIL when it does not load or lacks an entry point
    // that a mail needs (it is then released). A library that loaded stays
    // loaded: mail clients' libraries keep threads of their own.
    ULONG Load(const char* libraryPath) noexcept;

    // Logs on with the client's own dialog if it needs one; SUCCESS_SUCCESS
    // when already logged on, MAPI_E_INVALID_SESSION when no session came.
    ULONG Logon() noexcept;
    ULONG Logoff() noexcept;

    // Whether folder + fileName fits the path Simple MAPI is given (255
    // characters): a cut path would attach another file, or none.
    static bool AttachmentPathFits(const char* folder, const char* fileName) noexcept;
    // The compose window with folder + fileName attached, displayed under
    // the name fileName ends in (a file below the folder keeps its name);
    // MAPI_E_ATTACHMENT_NOT_FOUND when the path does not fit.
    ULONG SendFileMail(const char* fileName, const char* folder, const char* subject) noexcept;
    // The compose window with noteText as the body.
    ULONG SendTextMail(const char* noteText, const char* subject) noexcept;

private:
    ULONG Send(MapiMessage* message) noexcept;

    LHANDLE m_session;
    LPMAPILOGON m_logon;
    LPMAPILOGOFF m_logoff;
    LPMAPISENDMAIL m_sendMail;
    LPMAPIRESOLVENAME m_resolveName;
    LPMAPIFREEBUFFER m_freeBuffer;
};
