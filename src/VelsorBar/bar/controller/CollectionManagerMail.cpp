// Mail: an item of the view as an HTML page built from the template
// "tmail.html", handed to the mail module; and the recommendation of the
// product. Outlook's compose window is modeless and shown from the
// user-interface thread; Simple MAPI's compose dialog is modal to its
// thread, so those routes run on threads of their own, which touch only the
// install folder, the message catalogue and the mail module, and hold this
// module while they run (the bar may be gone before the user sends).
#include "controller/CollectionManager.h"

#include <stdio.h>

#include "ParseCollection.h"
#include "contract/MailModule.h"
#include "controller/Installation.h"
#include "controller/MailClient.h"
#include "dialogs/Prompts.h"
#include "kit/ComBoundary.h"
#include "kit/UniqueHandle.h"
#include "threads/GuardedThread.h"

namespace {

const char kTemplateName[] = "tmail.html";
const char kPageName[] = "mail.html";
// The page is written here first and takes the place of "mail.html" only
// when complete: a failed build never leaves a cut or emptied page to send.
const char kPartialPageName[] = "mail.html.new";
const char kItemSubject[] = "Velsor mail";

enum { kMsgCannotSendMail = 83, kMsgFriendSubject = 107, kMsgFriendBody = 108 };

// An item number the collection does not have gives an empty thumbnail
// address; a real one is longer than this.
constexpr int kShortestMailImage = 5;

struct MailTexts {
    CString title;       // "$T"
    CString shortTitle;  // "$t"
    CString image;       // "$i"
    CString redirect;    // "$r"
    CString page;        // "$u"
};

bool ReadMailTexts(CParseCollection& collection, int i, MailTexts& texts)
{
    collection.GetMailImageStr(i, texts.image);
    if (texts.image.GetLength() < kShortestMailImage)
        return false;
    collection.GetTitleStr(i, texts.title, 0);
    collection.GetTitleStr(i, texts.shortTitle, 1);
    collection.GetLinkStr(i, texts.redirect);
    collection.GetURLName(i, texts.page);
    return true;
}

const CString* PlaceholderText(const MailTexts& texts, int letter)
{
    switch (letter) {
    case 'T': return &texts.title;
    case 't': return &texts.shortTitle;
    case 'i': return &texts.image;
    case 'r': return &texts.redirect;
    case 'u': return &texts.page;
    default: return NULL;
    }
}

// Page texts (titles, addresses) go into the mail as text, also inside
// attribute values: markup in them must not become the mail's own.
void WriteEscaped(FILE* out, const char* text)
{
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '&': fputs("&amp;", out); break;
        case '<': fputs("&lt;", out); break;
        case '>': fputs("&gt;", out); break;
        case '"': fputs("&quot;", out); break;
        default: fputc(*c, out); break;
        }
    }
}

// The template with each "$" and the letter after it replaced: a
// placeholder by its text, any other letter by itself ("$$" gives "$"); a
// "$" that ends the template gives nothing.
bool CopyTemplate(FILE* source, FILE* out, const MailTexts& texts)
{
    for (int c; (c = fgetc(source)) != EOF;) {
        if (c != '$') {
            fputc(c, out);
            continue;
        }
        const int letter = fgetc(source);
        if (letter == EOF)
            break;
        const CString* text = PlaceholderText(texts, letter);
        if (text != NULL)
            WriteEscaped(out, text->Text());
        else
            fputc(letter, out);
    }
    return !ferror(source) && !ferror(out);
}

bool WritePage(const char* path, FILE* source, const MailTexts& texts)
{
    StdFile out(fopen(path, "wt"));
    if (!out)
        return false;
    const bool copied = CopyTemplate(source, out.Get(), texts);
    return fclose(out.Detach()) == 0 && copied;
}

void ReportMailFailure(HWND owner)
{
    ShowNotice(owner, kMsgCannotSendMail);
}

HMODULE LoadMailModule()
{
    return Installation::LoadModule(kMailModuleName);
}

MailExport MailEntry(HMODULE module, const char* name)
{
    return reinterpret_cast<MailExport>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The thread holds this module while it runs. One that cannot start is
// reported as a mail that could not be sent.
void StartMailThread(LPTHREAD_START_ROUTINE routine, HWND owner)
{
    KernelHandle thread(StartGuardedThread(routine, owner, 0, NULL));
    if (!thread)
        ReportMailFailure(owner);
}

// One mail of a Simple MAPI route, on its thread: the mail module's export
// with the install folder, text and subject. A module that does not load
// ends the thread without a word, as does one without the export unless
// asked to report it; a mail not sent is reported.
DWORD SendFromThread(HWND owner, const char* exportName, bool reportMissingExport, const char* text,
                     const char* subject)
{
    return GuardedCall<DWORD>(0, [&]() -> DWORD {
        ModuleHandle module(LoadMailModule());
        if (!module)
            return 0;
        MailExport send = MailEntry(module.Get(), exportName);
        if (send == NULL && !reportMissingExport)
            return 0;
        if (send != NULL && send(Installation::SysPath(), text, subject) != 0)
            return 1;
        ReportMailFailure(owner);
        return 0;
    });
}

}  // namespace

int CCollectionManager::BuildMailPage(int i)
{
    CParseCollection* current = GetCurrentCollection();
    MailTexts texts;
    if (current == NULL || !ReadMailTexts(*current, i, texts))
        return 0;
    StdFile source(fopen(Installation::File(kTemplateName).Text(), "rt"));
    if (!source)
        return 0;
    const CString partial = Installation::File(kPartialPageName);
    if (!WritePage(partial.Text(), source.Get(), texts) ||
        !MoveFileExA(partial.Text(), Installation::File(kPageName).Text(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(partial.Text());
        return 0;
    }
    return 1;
}

int CCollectionManager::SendItemByMail(int i, const char* /*text*/)
{
    if (m_mailClient == kNoMailClient)
        return 0;
    // Sending whatever an earlier mail left would mail the wrong page.
    if (!BuildMailPage(i)) {
        ReportMailFailure(m_owner);
        return 1;
    }
    if (m_mailClient == kOutlook) {
        ModuleHandle module(LoadMailModule());
        if (!module)
            return 0;
        MailExport showInOutlook = MailEntry(module.Get(), kOutlookMailExport);
        if (showInOutlook != NULL &&
            showInOutlook(Installation::File(kPageName).Text(), kPageName, kItemSubject) != 0)
            return 1;
    }
    StartMailThread(PageMailThread, m_owner);
    return 1;
}

int CCollectionManager::StartTellAFriend()
{
    if (m_mailClient == kNoMailClient)
        return 0;
    StartMailThread(TellAFriendThread, m_owner);
    return 1;
}

DWORD WINAPI CCollectionManager::PageMailThread(LPVOID owner)
{
    return SendFromThread(static_cast<HWND>(owner), kSendFileMailExport, false, kPageName, kItemSubject);
}

DWORD WINAPI CCollectionManager::TellAFriendThread(LPVOID owner)
{
    return SendFromThread(static_cast<HWND>(owner), kSendTextMailExport, true, MessageText(kMsgFriendBody),
                          MessageText(kMsgFriendSubject));
}
