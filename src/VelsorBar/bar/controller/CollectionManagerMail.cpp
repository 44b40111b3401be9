// Mail: an item of the view as an HTML page built from the template
// "tmail.html", handed to the mail module; and the recommendation of the
// product. Each mail has a page of its own (MailPage.h), which it keeps
// until it is done, so that no other mail or bar rewrites or deletes it.
// Outlook's compose window is modeless and shown from the user-interface
// thread; Simple MAPI's compose dialog is modal to its thread, so those
// routes run on threads of their own, which touch only the install folder,
// the message catalogue and the mail module, and hold this module while
// they run (the bar may be gone before the user sends).
#include "controller/CollectionManager.h"

#include <stdio.h>

#include <memory>
#include <new>

#include "ParseCollection.h"
#include "contract/MailModule.h"
#include "controller/Installation.h"
#include "controller/MailClient.h"
#include "controller/MailPage.h"
#include "dialogs/Prompts.h"
#include "kit/ComBoundary.h"
#include "kit/ComText.h"
#include "kit/UniqueHandle.h"
#include "threads/GuardedThread.h"

namespace {

const char kTemplateName[] = "tmail.html";
const char kPageName[] = "mail.html";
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
// attribute values: markup in them must not become the mail's own. They
// are in the system's code page, which is not the one the template
// declares everywhere: each character beyond ASCII goes as a character
// reference, which reads the same under any declaration. False when the
// text cannot be converted.
bool WriteEscaped(FILE* out, const char* text)
{
    const Bstr wide = Bstr::FromAnsi(text);
    if (!wide.Get())
        return false;
    for (const wchar_t* c = wide.Get(); *c; ++c) {
        switch (*c) {
        case L'&': fputs("&amp;", out); break;
        case L'<': fputs("&lt;", out); break;
        case L'>': fputs("&gt;", out); break;
        case L'"': fputs("&quot;", out); break;
        case L'\'': fputs("&#39;", out); break;
        default:
            if (*c < 0x80)
                fputc(static_cast<char>(*c), out);
            else
                fprintf(out, "&#%u;", static_cast<unsigned>(*c));
            break;
        }
    }
    return true;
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
        if (text == NULL)
            fputc(letter, out);
        else if (!WriteEscaped(out, text->Text()))
            return false;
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

// Also from a mail thread after its bar was closed: the box then shows on
// its own (CMessages::BoxOwner).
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

// A page mail handed to its thread.
struct PageMail {
    HWND owner;
    std::unique_ptr<MailPage> page;
};

// The thread holds this module while it runs. One that cannot start is
// reported as a mail that could not be sent.
bool StartMailThread(LPTHREAD_START_ROUTINE routine, void* argument, HWND owner)
{
    KernelHandle thread(StartGuardedThread(routine, argument, 0, NULL));
    if (!thread)
        ReportMailFailure(owner);
    return static_cast<bool>(thread);
}

// The page goes with the thread, which lets it go when the mail is done;
// a thread that cannot start lets it go at once.
void StartPageMailThread(std::unique_ptr<MailPage> page, HWND owner)
{
    std::unique_ptr<PageMail> mail(new (std::nothrow) PageMail{ owner, std::move(page) });
    if (!mail) {
        ReportMailFailure(owner);
        return;
    }
    if (StartMailThread(CCollectionManager::PageMailThread, mail.get(), owner))
        mail.release();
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

int CCollectionManager::BuildMailPage(int kind, int i)
{
    CParseCollection* collection = GetCollection(kind);
    MailTexts texts;
    if (collection == NULL || !ReadMailTexts(*collection, i, texts))
        return 0;
    StdFile source(fopen(Installation::File(kTemplateName).Text(), "rt"));
    if (!source)
        return 0;
    // A page that fails goes with its folder: no cut or emptied page is sent.
    std::unique_ptr<MailPage> page(new (std::nothrow) MailPage);
    if (!page || !page->MakeFolder() || !WritePage(page->Path().Text(), source.Get(), texts))
        return 0;
    m_mailPage = std::move(page);
    return 1;
}

int CCollectionManager::SendItemByMail(int kind, int i, const char* /*text*/)
{
    if (m_mailClient == kNoMailClient)
        return 0;
    // Sending whatever an earlier mail left would mail the wrong page.
    if (!BuildMailPage(kind, i)) {
        ReportMailFailure(m_owner);
        return 1;
    }
    std::unique_ptr<MailPage> page = std::move(m_mailPage);
    if (m_mailClient == kOutlook) {
        ModuleHandle module(LoadMailModule());
        if (!module)
            return 0;
        MailExport showInOutlook = MailEntry(module.Get(), kOutlookMailExport);
        // Outlook holds the page's text, or its own copy as an attachment,
        // once the call returns: the page then goes.
        if (showInOutlook != NULL && showInOutlook(page->Path().Text(), kPageName, kItemSubject) != 0)
            return 1;
    }
    StartPageMailThread(std::move(page), m_owner);
    return 1;
}

int CCollectionManager::StartTellAFriend()
{
    if (m_mailClient == kNoMailClient)
        return 0;
    StartMailThread(TellAFriendThread, m_owner, m_owner);
    return 1;
}

DWORD WINAPI CCollectionManager::PageMailThread(LPVOID mail)
{
    std::unique_ptr<PageMail> pageMail(static_cast<PageMail*>(mail));
    return SendFromThread(pageMail->owner, kSendFileMailExport, false, pageMail->page->NameInInstallation().Text(),
                          kItemSubject);
}

DWORD WINAPI CCollectionManager::TellAFriendThread(LPVOID owner)
{
    return SendFromThread(static_cast<HWND>(owner), kSendTextMailExport, true, MessageText(kMsgFriendBody),
                          MessageText(kMsgFriendSubject));
}
