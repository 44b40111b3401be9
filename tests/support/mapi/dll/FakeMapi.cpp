// A Simple MAPI library that records every call and answers as the test's
// environment scripts it; see ../FakeMapi.h.

#include <windows.h>
#include <mapi.h>

#include <stdlib.h>

#include <string>

#include "kit/ComBoundary.h"
#include "mapi/FakeMapi.h"
#include "record/RecordWriter.h"

namespace {

// strtoul with base 0 reads decimal, 0x hex or leading-0 octal. An empty text gives 0, which is
// SUCCESS_SUCCESS; "1" gives 1.
ULONG ScriptedResult(const char* variable)
{
    return strtoul(EnvironmentText(variable).c_str(), nullptr, 0);
}

// The compose window stays open until the test's event is set.
void HoldWhileScripted()
{
    const std::string name = EnvironmentText(kMapiSendHoldVariable);
    // No name scripted means no hold. An event that cannot be opened also returns at once, so only
    // the test's own event can keep a send waiting.
    if (name.empty())
        return;
    HANDLE hold = OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
    if (!hold)
        return;
    // The wait ends after 15000 ms even if the event is never set, so a test that forgets
    // ReleaseSends still finishes.
    WaitForSingleObject(hold, 15000);
    CloseHandle(hold);
}

std::string Pointer(const void* pointer)
{
    // Pointer members are recorded only as set or NULL, not as an address.
    return pointer ? "set" : "NULL";
}

std::string FileContent(const char* path)
{
    if (!path)
        return "NULL";
    // Full sharing lets the file be read while the caller still has it open, even for writing or
    // deleting.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "NULL";
    std::string content;
    char chunk[4096];
    DWORD got = 0;
    // Reads 4096-byte chunks until ReadFile fails or reports 0 bytes at the end of the file.
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got)
        content.append(chunk, got);
    CloseHandle(file);
    // Quoted takes a C string, so the recorded content stops at the first NUL byte of the file.
    return Quoted(content.c_str());
}

void AddMessage(RecordLine& line, const MapiMessage* message)
{
    if (!message) {
        // A null message is recorded as a single field, msg NULL, and has no file fields.
        line.Add("msg", "NULL");
        return;
    }
    line.Add("msg.ulReserved", message->ulReserved)
        .Add("msg.lpszSubject", Quoted(message->lpszSubject))
        .Add("msg.lpszNoteText", Quoted(message->lpszNoteText))
        .Add("msg.lpszMessageType", Quoted(message->lpszMessageType))
        .Add("msg.lpszDateReceived", Quoted(message->lpszDateReceived))
        .Add("msg.lpszConversationID", Quoted(message->lpszConversationID))
        .Add("msg.flFlags", message->flFlags)
        .Add("msg.lpOriginator", Pointer(message->lpOriginator))
        .Add("msg.nRecipCount", message->nRecipCount)
        .Add("msg.lpRecips", Pointer(message->lpRecips))
        .Add("msg.nFileCount", message->nFileCount)
        .Add("msg.lpFiles", Pointer(message->lpFiles));
    // Files are listed only when lpFiles is set. Keys count from 0, so two files give file0.* and
    // file1.*, each with its content read at the time of the call.
    for (ULONG i = 0; message->lpFiles && i < message->nFileCount; ++i) {
        const MapiFileDesc& file = message->lpFiles[i];
        const std::string key = "file" + std::to_string(i) + ".";
        line.Add((key + "ulReserved").c_str(), file.ulReserved)
            .Add((key + "flFlags").c_str(), file.flFlags)
            .Add((key + "nPosition").c_str(), file.nPosition)
            .Add((key + "lpszPathName").c_str(), Quoted(file.lpszPathName))
            .Add((key + "lpszFileName").c_str(), Quoted(file.lpszFileName))
            .Add((key + "lpFileType").c_str(), Pointer(file.lpFileType))
            .Add((key + "content").c_str(), FileContent(file.lpszPathName));
    }
}

}  // namespace

extern "C" ULONG WINAPI MAPILogon(ULONG_PTR uiParam, LPSTR profile, LPSTR password, FLAGS flags, ULONG reserved,
                                  LPLHANDLE session)
{
    // MAPI_E_FAILURE is the answer GuardedCall is given for a call that does not complete.
    return GuardedCall<ULONG>(MAPI_E_FAILURE, [&] {
        RecordLine("MAPILogon")
            .Add("uiParam", uiParam)
            .Add("profile", Quoted(profile))
            .Add("password", Quoted(password))
            .Add("flags", flags)
            .Add("reserved", reserved)
            .AppendTo(kMapiRecordVariable);
        const ULONG result = ScriptedResult(kMapiLogonResultVariable);
        // A session is handed out only when the scripted result is SUCCESS_SUCCESS; any other
        // result leaves 0. A null session pointer is skipped.
        if (session)
            *session = result == SUCCESS_SUCCESS ? kFakeMapiSession : 0;
        return result;
    });
}

extern "C" ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR uiParam, FLAGS flags, ULONG reserved)
{
    return GuardedCall<ULONG>(MAPI_E_FAILURE, [&] {
        RecordLine("MAPILogoff")
            .Add("session", session)
            .Add("uiParam", uiParam)
            .Add("flags", flags)
            .Add("reserved", reserved)
            .AppendTo(kMapiRecordVariable);
        return static_cast<ULONG>(SUCCESS_SUCCESS);
    });
}

extern "C" ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags,
                                     ULONG reserved)
{
    return GuardedCall<ULONG>(MAPI_E_FAILURE, [&] {
        RecordLine line("MAPISendMail");
        line.Add("session", session)
            .Add("uiParam", uiParam)
            .Add("flags", flags)
            .Add("reserved", reserved)
            .Add("thread", GetCurrentThreadId());
        AddMessage(line, message);
        // The call is appended to the record before the hold, so a test can read it while the send
        // is still waiting.
        line.AppendTo(kMapiRecordVariable);
        HoldWhileScripted();
        return ScriptedResult(kMapiSendResultVariable);
    });
}

extern "C" ULONG WINAPI MAPIResolveName(LHANDLE, ULONG_PTR, LPSTR name, FLAGS, ULONG, lpMapiRecipDesc* recipient)
{
    return GuardedCall<ULONG>(MAPI_E_FAILURE, [&] {
        // Every name is recorded and left unresolved: the recipient is cleared and the answer is
        // always MAPI_E_UNKNOWN_RECIPIENT.
        RecordLine("MAPIResolveName").Add("name", Quoted(name)).AppendTo(kMapiRecordVariable);
        if (recipient)
            *recipient = nullptr;
        return static_cast<ULONG>(MAPI_E_UNKNOWN_RECIPIENT);
    });
}

extern "C" ULONG WINAPI MAPIFreeBuffer(LPVOID)
{
    // The fake hands out no buffers, so there is nothing to free.
    return SUCCESS_SUCCESS;
}

// Only the fake has this export.
extern "C" ULONG WINAPI VelsorFakeMapi()
{
    return 1;
}
