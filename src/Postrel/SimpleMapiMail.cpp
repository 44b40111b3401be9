// The two Simple MAPI exports: the library is the folder's own
// "mapi32.dll", used once per mail.

#include <windows.h>

#include <string>

#include "SimpleMapiSession.h"
#include "kit/ComBoundary.h"

namespace {

// Loads folder + "mapi32.dll", logs on, sends, logs off: 1 when the mail
// was sent; a compose window the user cancelled counts as failure.
template <class Send>
int SendThroughSimpleMapi(const char* folder, Send send)
{
    if (!folder)
        return 0;
    const std::string libraryPath = std::string(folder) + "mapi32.dll";
    SimpleMapiSession session;
    if (session.Load(libraryPath.c_str()) != SUCCESS_SUCCESS || session.Logon() != SUCCESS_SUCCESS)
        return 0;
    const ULONG sent = send(session);
    session.Logoff();
    return sent == SUCCESS_SUCCESS ? 1 : 0;
}

}  // namespace

extern "C" int fnMAPISendMail(const char* folder, const char* fileName, const char* subject)
{
    return GuardedCall(0, [&] {
        // A path that does not fit is known before the mail client is
        // loaded and logs on, perhaps with a dialog of its own.
        if (!folder || !fileName || !SimpleMapiSession::AttachmentPathFits(folder, fileName))
            return 0;
        return SendThroughSimpleMapi(folder, [&](SimpleMapiSession& session) {
            return session.SendFileMail(fileName, folder, subject);
        });
    });
}

extern "C" int SendMAPItextMail(const char* folder, const char* noteText, const char* subject)
{
    return GuardedCall(0, [&] {
        return SendThroughSimpleMapi(folder, [&](SimpleMapiSession& session) {
            return session.SendTextMail(noteText, subject);
        });
    });
}
