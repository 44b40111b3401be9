// The fake Simple MAPI library (built from dll/ as "mapi32.dll", in three
// variants, each in a folder of its own below the binary folder):
//   full       MAPILogon, MAPILogoff, MAPISendMail, MAPIResolveName,
//              MAPIFreeBuffer
//   nologon    all but MAPILogon
//   nosend     all but MAPISendMail
// Every variant also exports VelsorFakeMapi, which no real library has: a
// test proves with it that the fake, not Wine's built-in mapi32, was loaded.
// Wine loads its built-in even for a full path unless the test program runs
// with the override VELSOR_DLLOVERRIDES="mapi32=n,b" (a CTest ENVIRONMENT
// property; see build/wine-run).
//
// It is scripted through the environment of the process that loads it, read
// at each call (MapiScript sets them in this process):
//   VELSOR_MAPI_RECORD        the file each call is appended to
//   VELSOR_MAPI_LOGON_RESULT  what MAPILogon answers (default 0, with the
//                             session kFakeMapiSession; no session otherwise)
//   VELSOR_MAPI_SEND_RESULT   what MAPISendMail answers (default 0; 1 is
//                             MAPI_USER_ABORT, the user cancelled)
//   VELSOR_MAPI_SEND_HOLD     the name of an event MAPISendMail waits for
//                             (15 seconds at most) after recording, as a
//                             compose window open until the user sends
//
// Record events, one per call, with every argument; texts are recorded
// quoted ("text") and NULL pointers as NULL:
//   MAPILogon     uiParam profile password flags reserved
//   MAPISendMail  session uiParam flags reserved thread, the message
//                 (msg.ulReserved msg.lpszSubject msg.lpszNoteText
//                 msg.lpszMessageType msg.lpszDateReceived
//                 msg.lpszConversationID msg.flFlags msg.lpOriginator
//                 msg.nRecipCount msg.lpRecips msg.nFileCount msg.lpFiles),
//                 each file N (fileN.ulReserved fileN.flFlags fileN.nPosition
//                 fileN.lpszPathName fileN.lpszFileName fileN.lpFileType) and
//                 fileN.content, the file's bytes at the time of the call
//                 (NULL when it cannot be read)
//   MAPILogoff    session uiParam flags reserved
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kit/UniqueHandle.h"
#include "process/Environment.h"
#include "record/RecordFile.h"
#include "system/TestFiles.h"

inline constexpr char kMapiRecordVariable[] = "VELSOR_MAPI_RECORD";
inline constexpr char kMapiLogonResultVariable[] = "VELSOR_MAPI_LOGON_RESULT";
inline constexpr char kMapiSendResultVariable[] = "VELSOR_MAPI_SEND_RESULT";
inline constexpr char kMapiSendHoldVariable[] = "VELSOR_MAPI_SEND_HOLD";
inline constexpr ULONG_PTR kFakeMapiSession = 0x5E55;

// The folder of a variant ("full", "nologon", "nosend"), with a trailing
// backslash, as the mail module is given it.
std::string FakeMapiFolder(const char* variant);

// A per-test record and script for the process that loads the fake.
class MapiScript {
public:
    explicit MapiScript(ULONG logonResult = 0, ULONG sendResult = 0);
    // Lets go of a send still held.
    ~MapiScript();
    MapiScript(const MapiScript&) = delete;
    MapiScript& operator=(const MapiScript&) = delete;

    // MAPISendMail waits, once it has recorded the call, until ReleaseSends
    // (call before Environment()).
    void HoldSends();
    void ReleaseSends();

    EnvironmentList Environment() const;
    const std::string& RecordPath() const { return m_recordPath; }
    std::vector<RecordEntry> Record() const { return ReadRecord(m_recordPath); }
    // The functions called, in order.
    std::vector<std::string> Calls() const;

private:
    TempDir m_folder;
    std::string m_recordPath;
    ULONG m_logonResult;
    ULONG m_sendResult;
    std::string m_holdName;
    KernelHandle m_hold;
};

// A text as the fake records it: quoted, or NULL.
inline std::string Quoted(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "NULL";
}
