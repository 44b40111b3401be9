// Mailing an item of the view and telling a friend, through the mail module
// Postrel.dll copied into the test's installation, the fake Simple MAPI
// library beside it (mapi/FakeMapi.h) and the automation server standing in
// for Outlook (automation/AutomationDouble.h). The Simple MAPI routes run on
// threads of their own: the tests wait for them through the fake's record
// and through ServerObjectCount, which counts each running mail thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <mapi.h>

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Messages.h"
#include "ParseCollection.h"
#include "automation/AutomationRecord.h"
#include "com/ServerObjectCount.h"
#include "controller/CollectionManager.h"
#include "install/InstallFolder.h"
#include "kit/UniqueHandle.h"
#include "install/ScriptedPluginProbe.h"
#include "mapi/FakeMapi.h"
#include "process/ChildProcess.h"
#include "process/Environment.h"
#include "record/RecordFile.h"
#include "system/CodePageRows.h"
#include "system/WorkingFolder.h"
#include "threads/CommandWindow.h"

namespace {

using Calls = std::vector<std::string>;

// The view the mails take their items from.
const int kHomepage = CCollectionManager::kHomepage;

const char kCannotSend[] = "Velsor is unable to send mail using your default mail client.";
const char kFriendSubject[] = "Velsor - I found it!";
const char kOutlook[] = "Microsoft Outlook";
const char kOutlookExpress[] = "Outlook Express";
const char kOtherClient[] = "Tern Mail";
constexpr DWORD kWait = 15000;

std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string WithoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The code page a page's content-type declaration names; 1252, as a reader
// assumes, when it declares none; 0 for a name this test does not know.
UINT DeclaredCodePage(const std::string& page)
{
    std::string lower = page;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(tolower(c)); });
    const size_t at = lower.find("charset=");
    if (at == std::string::npos)
        return 1252;
    const size_t start = at + strlen("charset=");
    const std::string name = lower.substr(start, lower.find_first_of("\"'; >", start) - start);
    if (name.compare(0, 8, "windows-") != 0)
        return 0;
    return static_cast<UINT>(strtoul(name.c_str() + 8, nullptr, 10));
}

// Character references ("&#233;", "&#x20AC;"; the code pages of these
// tests have no character beyond 0xFFFF) and the named ones the page
// writes, as the reader's program shows them.
std::wstring ResolveReferences(const std::wstring& text)
{
    static const struct {
        const wchar_t* name;
        wchar_t shown;
    } named[] = { { L"&amp;", L'&' }, { L"&lt;", L'<' }, { L"&gt;", L'>' }, { L"&quot;", L'"' } };
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t end = text[i] == L'&' ? text.find(L';', i) : std::wstring::npos;
        if (end == std::wstring::npos) {
            shown += text[i];
            continue;
        }
        if (text.compare(i, 2, L"&#") == 0) {
            const bool hex = text.compare(i, 3, L"&#x") == 0;
            shown += static_cast<wchar_t>(wcstoul(text.c_str() + i + (hex ? 3 : 2), nullptr, hex ? 16 : 10));
            i = end;
            continue;
        }
        bool known = false;
        for (const auto& reference : named) {
            if (text.compare(i, wcslen(reference.name), reference.name) == 0) {
                shown += reference.shown;
                i += wcslen(reference.name) - 1;
                known = true;
                break;
            }
        }
        if (!known)
            shown += text[i];
    }
    return shown;
}

// The page as its reader sees it: its bytes in the code page it declares,
// character references resolved.
std::wstring AsTheReaderSeesIt(const std::string& page)
{
    const UINT codePage = DeclaredCodePage(page);
    const int length = MultiByteToWideChar(codePage, 0, page.data(), static_cast<int>(page.size()), nullptr, 0);
    if (codePage == 0 || length <= 0)
        return L"(a page in an unknown code page)";
    std::wstring text(length, L'\0');
    MultiByteToWideChar(codePage, 0, page.data(), static_cast<int>(page.size()), &text[0], length);
    return ResolveReferences(text);
}

// A process of this program that never runs (its thread stays suspended):
// a process that runs until End(). Its handle stays open until the object
// goes, so that its number is not given to another process meanwhile.
class IdleProcess {
public:
    IdleProcess()
    {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, sizeof(path));
        STARTUPINFOA startup = { sizeof(startup) };
        PROCESS_INFORMATION started = {};
        if (!CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                            &started))
            return;
        m_process.Attach(started.hProcess);
        m_thread.Attach(started.hThread);
        m_id = started.dwProcessId;
    }
    ~IdleProcess() { End(); }
    IdleProcess(const IdleProcess&) = delete;
    IdleProcess& operator=(const IdleProcess&) = delete;

    bool Started() const { return static_cast<bool>(m_process); }
    DWORD Id() const { return m_id; }
    FILETIME Created() const
    {
        FILETIME created = {}, exited, kernel, user;
        GetProcessTimes(m_process.Get(), &created, &exited, &kernel, &user);
        return created;
    }
    bool End()
    {
        if (!m_process)
            return false;
        TerminateProcess(m_process.Get(), 0);
        return WaitForSingleObject(m_process.Get(), kWait) == WAIT_OBJECT_0;
    }

private:
    KernelHandle m_process;
    KernelHandle m_thread;
    DWORD m_id = 0;
};

class Mail : public InstallFixture {
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        std::string why;
        ASSERT_TRUE(AutomationDoubleRegistered(&why)) << why;
        ASSERT_TRUE(CopyFileA(BinPath("Postrel.dll").c_str(), install.File("Postrel.dll").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA((FakeMapiFolder("full") + "mapi32.dll").c_str(), install.File("mapi32.dll").c_str(),
                              FALSE));
        ASSERT_TRUE(CopyFileA(BinPath("tmail.html").c_str(), install.File("tmail.html").c_str(), FALSE));
        m_owner = NewOwner();
        m_threadsBefore = ServerObjectCount.Value();
    }
    void TearDown() override
    {
        if (m_mapi)
            m_mapi->ReleaseSends();
        EXPECT_TRUE(MailThreadsEnded());
        m_manager.reset();
        DestroyWindow(m_owner);
        InstallFixture::TearDown();
    }

    static HWND NewOwner()
    {
        return CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }

    // The controller over the installation with the named default mail
    // client (NULL: none), showing the Homepage.
    CCollectionManager& Manager(const char* client)
    {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail");
        if (client) {
            EXPECT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "", client));
        }
        m_manager.reset(new CCollectionManager);
        m_manager->SetOwnerWindow(m_owner);
        m_manager->SetModeHomepage();
        return *m_manager;
    }

    // Fresh records and scripts of both doubles, in place for the code
    // under test: Outlook's members refused or failing, what Simple MAPI's
    // send answers, and whether it holds the send until released.
    void Script(const std::string& refuse = "", const std::string& fail = "", ULONG sendResult = SUCCESS_SUCCESS,
                bool hold = false)
    {
        m_environment.reset();
        m_mapi.reset(new MapiScript(SUCCESS_SUCCESS, sendResult));
        if (hold)
            m_mapi->HoldSends();
        m_automation.reset(new AutomationScript(refuse, fail));
        EnvironmentList variables = m_automation->Environment();
        for (const EnvironmentVariable& variable : m_mapi->Environment())
            variables.push_back(variable);
        m_environment.reset(new ScopedEnvironment(variables));
    }

    // The pages on disk: "mail.html" in the folders below the installation's
    // "mail" folder.
    std::vector<std::string> PagePaths() const
    {
        std::vector<std::string> pages;
        WIN32_FIND_DATAA found;
        FindHandle find(FindFirstFileA(install.File("mail\\*").c_str(), &found));
        if (!find)
            return pages;
        do {
            const std::string page = install.File("mail\\" + std::string(found.cFileName) + "\\mail.html");
            if (found.cFileName[0] != '.' && FileExists(page))
                pages.push_back(page);
        } while (FindNextFileA(find.Get(), &found));
        return pages;
    }
    // The one page on disk: the one the last BuildMailPage wrote and no
    // mail took.
    std::string Page() const
    {
        const std::vector<std::string> pages = PagePaths();
        if (pages.size() != 1)
            return "(" + std::to_string(pages.size()) + " pages)";
        std::string page = "(unreadable page)";
        ReadFileBytes(pages[0], &page);
        return page;
    }
    void WriteTemplate(const std::string& text) { ASSERT_TRUE(WriteFileBytes(install.File("tmail.html"), text)); }

    bool MailThreadsEnded()
    {
        return PumpUntil(kWait, [&] { return ServerObjectCount.Value() == m_threadsBefore; });
    }
    RecordEntry WaitForMapiSend()
    {
        if (!WaitForRecordEntries(m_mapi->RecordPath(), "MAPISendMail", 1, kWait))
            return {};
        return EntriesOf(m_mapi->Record(), "MAPISendMail")[0];
    }
    // Simple MAPI was given a page of the installation's "mail" folder
    // holding page, on a thread other than this one.
    void ExpectPageMail(const RecordEntry& send, const std::string& page)
    {
        EXPECT_EQ("\"Velsor mail\"", send.Get("msg.lpszSubject"));
        EXPECT_EQ("1", send.Get("msg.nFileCount"));
        const std::string path = send.Get("file0.lpszPathName");
        EXPECT_EQ(0u, path.find("\"" + install.File("mail\\"))) << path;
        const std::string end = "\\mail.html\"";
        EXPECT_TRUE(path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) << path;
        EXPECT_EQ("\"mail.html\"", send.Get("file0.lpszFileName"));
        EXPECT_EQ(Quoted(page.c_str()), send.Get("file0.content"));
        EXPECT_NE(std::to_string(GetCurrentThreadId()), send.Get("thread"));
    }
    // A box a mail thread shows: its text, after pressing OK on it.
    std::string AnswerThreadBox(HWND* owner = nullptr)
    {
        HWND box = WaitForWindowOf(GetCurrentProcessId(), "#32770", "Notice", kWait);
        if (!box)
            return "(no box)";
        char text[512] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
        if (owner)
            *owner = GetWindow(box, GW_OWNER);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return text;
    }

    HWND m_owner = nullptr;
    LONG m_threadsBefore = 0;
    std::unique_ptr<MapiScript> m_mapi;
    std::unique_ptr<AutomationScript> m_automation;
    std::unique_ptr<ScopedEnvironment> m_environment;
    std::unique_ptr<CCollectionManager> m_manager;
};

TEST_F(Mail, PlaceholdersTakeTheItemsTexts)
{
    install.WriteCollection("db\\homepage.vlx", {
        { "http://www.garden.example/", "http://www.garden.example/", "Garden Tools", "Tools", "1." },
        { "http://www.long.example/a", "http://www.long.example/a", "A Long Title Of Garden Tools For Mail",
          "Long", "2." },
    });
    CCollectionManager& manager = Manager(kOtherClient);
    CParseCollection* homepage = manager.GetCurrentCollection();
    ASSERT_TRUE(homepage);
    CString title, shortTitle, image, redirect, page;
    homepage->GetTitleStr(1, title, 0);
    homepage->GetTitleStr(1, shortTitle, 1);
    homepage->GetMailImageStr(1, image);
    homepage->GetLinkStr(1, redirect);
    homepage->GetURLName(1, page);
    ASSERT_NE(std::string(title.Text()), shortTitle.Text()) << "the title is not long enough to be cut";
    ASSERT_NE(std::string::npos, std::string(image.Text()).find("&m=mail"));

    struct Row {
        const char* source;
        std::string expected;
    } rows[] = {
        { "[$T]", "[" + std::string(title.Text()) + "]" },
        { "[$t]", "[" + std::string(shortTitle.Text()) + "]" },
        { "[$i]", "[" + Escaped(image.Text()) + "]" },
        { "[$r]", "[" + Escaped(redirect.Text()) + "]" },
        { "[$u]", "[" + std::string(page.Text()) + "]" },
        { "[$$]", "[$]" },
        { "[$x]", "[x]" },
        { "[$]", "[]" },
        { "cost 5$", "cost 5" },
        { "plain <b>text</b> & more", "plain <b>text</b> & more" },
        { "$u\n$t", std::string(page.Text()) + "\r\n" + shortTitle.Text() },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        WriteTemplate(row.source);
        EXPECT_EQ(1, manager.BuildMailPage(kHomepage, 1));
        EXPECT_EQ(row.expected, Page());
    }
}

TEST_F(Mail, MarkupInPageTextsArrivesEscaped)
{
    install.WriteCollection("db\\homepage.vlx", {
        { "http://www.fish.example/?a=1&b=\"2\"", "http://www.fish.example/?a=1&b=\"2\"",
          "Fish & Chips <b>\"Best\"</b>", "Fish", "7." } });
    CCollectionManager& manager = Manager(kOtherClient);
    WriteTemplate("<a href=\"$u\">$T</a>");
    ASSERT_EQ(1, manager.BuildMailPage(kHomepage, 0));
    EXPECT_EQ("<a href=\"http://www.fish.example/?a=1&amp;b=&quot;2&quot;\">"
              "7. Fish &amp; Chips &lt;b&gt;&quot;Best&quot;&lt;/b&gt;</a>",
              Page());
}

// A title quoted either way stays inside its attribute, and a letter beyond
// plain ASCII arrives as a character reference, whatever the code page the
// page declares.
TEST_F(Mail, TitlesStayTextWhateverTheyHold)
{
    struct Row {
        const char* name;
        const char* title;
        const char* source;
        const char* expected;
    } rows[] = {
        { "apostrophe in a single-quoted attribute", "Bob's <Garden>", "<img alt='$T'>",
          "<img alt='4. Bob&#39;s &lt;Garden&gt;'>" },
        { "apostrophe in text", "Bob's", "<b>$T</b>", "<b>4. Bob&#39;s</b>" },
        { "windows-1252 letters", "Caf\xE9 \x80uro", "<b>$T</b>", "<b>4. Caf&#233; &#8364;uro</b>" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        install.WriteCollection("db\\homepage.vlx", { { "http://www.cafe.example/", "http://www.cafe.example/",
                                                        row.title, "Cafe", "4." } });
        CCollectionManager& manager = Manager(kOtherClient);
        WriteTemplate(row.source);
        ASSERT_EQ(1, manager.BuildMailPage(kHomepage, 0));
        EXPECT_EQ(row.expected, Page());
    }
}

// The page takes the item of the collection asked for, whichever view is
// shown: a mail chosen in one view may be sent when another shows.
TEST_F(Mail, ThePageTakesTheItemOfTheCollectionAskedFor)
{
    CCollectionManager& manager = Manager(kOtherClient);
    WriteTemplate("$T");
    const struct {
        const char* name;
        int shown;
        int kind;
        const char* title;
    } rows[] = {
        { "Homepage, the Index shown", CCollectionManager::kIndex, kHomepage, "Recipes" },
        { "Index, the Homepage shown", kHomepage, CCollectionManager::kIndex, "Weekly Review" },
        { "Homepage, no view shown", CCollectionManager::kSearch, kHomepage, "Recipes" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        manager.SetMode(row.shown);
        ASSERT_EQ(1, manager.BuildMailPage(row.kind, 1));
        const std::string page = Page();
        EXPECT_EQ(page.size() - strlen(row.title), page.find(row.title)) << page;
    }
}

// The bar writes titles in the system's code page; whatever that is, the
// reader of a page built from the shipped template sees them as written:
// in the title, the link and, cut before a whole character, the picture's
// alternative text. The program runs again under a Cyrillic and a Japanese
// locale (tests/CMakeLists.txt); each run takes the rows of its code page.
TEST_F(Mail, ReadersSeeTheTitlesWhateverTheCodePage)
{
    struct Row {
        UINT codePage;
        const char* number;
        const char* title;
        std::wstring shown;
        std::wstring shownShort;
    } rows[] = {
        { 1252, "4.", "Caf\xE9 \x80uro", L"4. Caf\u00E9 \u20ACuro", L"4. Caf\u00E9 \u20ACuro" },
        { 1251, "4.", "\xCF\xF0\xE8\xE2\xE5\xF2", L"4. \u041F\u0440\u0438\u0432\u0435\u0442",
          L"4. \u041F\u0440\u0438\u0432\u0435\u0442" },
        // 28 bytes of 14 characters after "14. ": the width budget of the
        // short title ends on the trail byte of the tenth.
        { 932, "14.",
          "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x8C\x9F\x8D\xF5\x8C\x8B\x89\xCA\x82\xCC\x83\x79\x81\x5B\x83\x57\x82\xC5"
          "\x82\xB7",
          L"14. \u65E5\u672C\u8A9E\u306E\u691C\u7D22\u7D50\u679C\u306E\u30DA\u30FC\u30B8\u3067\u3059",
          L"14. \u65E5\u672C\u8A9E\u306E\u691C\u7D22\u7D50\u679C\u306E..." },
    };
    for (const Row* row : RowsOfThisCodePage(rows)) {
        SCOPED_TRACE(row->codePage);
        install.WriteCollection("db\\homepage.vlx", { { "http://www.cafe.example/", "http://www.cafe.example/",
                                                        row->title, "Cafe", row->number } });
        ASSERT_EQ(1, Manager(kOtherClient).BuildMailPage(kHomepage, 0));
        const std::wstring shown = AsTheReaderSeesIt(Page());
        for (const std::wstring& part : { L"<title>" + row->shown + L"</title>", L">" + row->shown + L"</a>",
                                          L"alt=\"" + row->shownShort + L"\"" })
            EXPECT_NE(std::wstring::npos, shown.find(part))
                << ::testing::PrintToString(part) << " in " << ::testing::PrintToString(shown);
    }
}

// The shipped template: thumbnail and title linked to the click-through
// address, and the page address, with every placeholder replaced.
TEST_F(Mail, TheShippedTemplateShowsThumbnailTitleAndAddress)
{
    CCollectionManager& manager = Manager(kOtherClient);
    ASSERT_EQ(1, manager.BuildMailPage(kHomepage, 0));
    CString title, image, redirect;
    manager.GetCurrentCollection()->GetTitleStr(0, title, 0);
    manager.GetCurrentCollection()->GetMailImageStr(0, image);
    manager.GetCurrentCollection()->GetLinkStr(0, redirect);
    const std::string page = Page();
    EXPECT_EQ(std::string::npos, page.find('$')) << page;
    for (const std::string& part : { "<img src=\"" + Escaped(image.Text()) + "\"",
                                     "<a href=\"" + Escaped(redirect.Text()) + "\"",
                                     ">" + Escaped(title.Text()) + "</a>", std::string("http://www.garden.example/") })
        EXPECT_NE(std::string::npos, page.find(part)) << part;
}

// A page that cannot be built is not sent: the previous "mail.html" stays
// as it was, nothing reaches a mail client, and the user is told.
TEST_F(Mail, APageThatCannotBeBuiltLeavesThePreviousPageAndSendsNothing)
{
    struct Row {
        const char* name;
        int item;
        bool templateThere;
        bool collection;
    } rows[] = {
        { "item out of range", 3, true, true },
        { "negative item", -1, true, true },
        { "no template", 0, false, true },
        { "no collection shown", 0, true, false },
    };
    Script();
    for (const char* client : { kOutlook, kOutlookExpress, kOtherClient }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(client) + ": " + row.name);
            CCollectionManager& manager = Manager(client);
            ASSERT_EQ(1, manager.BuildMailPage(kHomepage, 0));
            const std::string previous = Page();
            if (!row.collection)
                manager.SetModeSearch();
            if (!row.templateThere)
                DeleteFileA(install.File("tmail.html").c_str());
            catcher.Clear();

            EXPECT_EQ(0, manager.BuildMailPage(manager.GetMode(), row.item));
            EXPECT_EQ(1, manager.SendItemByMail(manager.GetMode(), row.item, ""));

            EXPECT_EQ(previous, Page());
            EXPECT_FALSE(FileExists(install.File("mail.html.new")));
            EXPECT_EQ(m_threadsBefore, ServerObjectCount.Value()) << "a mail thread was started";
            EXPECT_TRUE(m_automation->Record().empty());
            ASSERT_EQ(1u, catcher.Count());
            EXPECT_EQ(kCannotSend, catcher.Boxes()[0].text);
            EXPECT_EQ("Notice", catcher.Boxes()[0].caption);
            EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), catcher.Boxes()[0].icon);
            EXPECT_EQ(m_owner, catcher.Boxes()[0].owner);
            CopyFileA(BinPath("tmail.html").c_str(), install.File("tmail.html").c_str(), FALSE);
        }
    }
    EXPECT_TRUE(m_mapi->Record().empty());
}

// Outlook is tried only when it is the default client; otherwise, and when
// Outlook does not show the mail, Simple MAPI sends the page on a thread of
// its own. Without a client nothing happens, and the caller says why.
TEST_F(Mail, ItemsGoByTheDefaultMailClient)
{
    const Calls outlook = { "outlook.CreateItem", "item.Subject", "item.HTMLBody", "item.Display" };
    struct Row {
        const char* name;
        const char* client;
        const char* fail;
        int result;
        Calls automation;
        bool simpleMapi;
    } rows[] = {
        { "no mail client", nullptr, "", 0, {}, false },
        { "Outlook", kOutlook, "", 1, outlook, false },
        { "Outlook does not show it", kOutlook, "Display", 1, outlook, true },
        { "Outlook does not start", kOutlook, "create", 1, {}, true },
        { "Outlook Express", kOutlookExpress, "", 1, {}, true },
        { "another client", kOtherClient, "", 1, {}, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Script("", row.fail);
        catcher.Clear();
        CCollectionManager& manager = Manager(row.client);

        EXPECT_EQ(row.result, manager.SendItemByMail(kHomepage, 1, "unused"));

        EXPECT_EQ(row.automation, m_automation->Calls());
        // The page the item makes, built again for comparison.
        ASSERT_TRUE(MailThreadsEnded());
        ASSERT_EQ(1, manager.BuildMailPage(kHomepage, 1));
        const std::string page = Page();
        for (const RecordEntry& call : m_automation->Invokes()) {
            if (call.Get("member") == "Subject") {
                EXPECT_EQ("Velsor mail", call.Get("arg0"));
            }
            if (call.Get("member") == "HTMLBody") {
                EXPECT_EQ(WithoutCarriageReturns(page), call.Get("arg0"));
            }
        }
        const Calls simpleMapi = row.simpleMapi ? Calls{ "MAPILogon", "MAPISendMail", "MAPILogoff" } : Calls{};
        if (row.simpleMapi)
            ExpectPageMail(WaitForMapiSend(), page);
        EXPECT_TRUE(MailThreadsEnded());
        EXPECT_EQ(1u, PagePaths().size()) << "a mail that is done left its page";
        EXPECT_EQ(simpleMapi, m_mapi->Calls());
        EXPECT_EQ(0u, catcher.Count());
    }
}

// The recommendation goes through Simple MAPI on a thread of its own, with
// message 108 as its text and 107 as its subject.
TEST_F(Mail, TellAFriendSendsTheRecommendationOnAThreadOfItsOwn)
{
    Script();
    EXPECT_EQ(0, Manager(nullptr).StartTellAFriend());
    EXPECT_EQ(m_threadsBefore, ServerObjectCount.Value()) << "a thread was started without a mail client";

    for (const char* client : { kOutlook, kOutlookExpress, kOtherClient }) {
        SCOPED_TRACE(client);
        Script();
        EXPECT_EQ(1, Manager(client).StartTellAFriend());
        const RecordEntry send = WaitForMapiSend();
        EXPECT_EQ(Quoted(kFriendSubject), send.Get("msg.lpszSubject"));
        EXPECT_EQ(Quoted(CMessages::Instance(nullptr)->GetMessageA(108)), send.Get("msg.lpszNoteText"));
        EXPECT_EQ("0", send.Get("msg.nFileCount"));
        EXPECT_NE(std::to_string(GetCurrentThreadId()), send.Get("thread"));
        EXPECT_TRUE(MailThreadsEnded());
        EXPECT_TRUE(m_automation->Record().empty()) << "Outlook was tried";
    }
}

// A send that fails (a compose window the user cancelled counts) is
// reported by the thread itself, in a box owned by the bar window; when the
// bar is closed by then, in a box of its own, so that the user who pressed
// Send still learns that the mail did not go.
TEST_F(Mail, AFailedSendIsReportedFromTheMailThread)
{
    struct Row {
        const char* name;
        bool friendMail;
        bool barClosed;
    } rows[] = {
        { "item", false, false },
        { "tell a friend", true, false },
        { "item, bar closed meanwhile", false, true },
        { "tell a friend, bar closed meanwhile", true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Script("", "", MAPI_USER_ABORT, row.barClosed);
        CCollectionManager& manager = Manager(kOtherClient);
        EXPECT_EQ(1, row.friendMail ? manager.StartTellAFriend() : manager.SendItemByMail(kHomepage, 0, ""));
        if (row.barClosed) {
            ASSERT_TRUE(WaitForRecordEntries(m_mapi->RecordPath(), "MAPISendMail", 1, kWait));
            m_manager.reset();
            ASSERT_TRUE(DestroyWindow(m_owner));
            m_mapi->ReleaseSends();
        }
        HWND owner = nullptr;
        EXPECT_EQ(kCannotSend, AnswerThreadBox(&owner));
        EXPECT_EQ(row.barClosed ? nullptr : m_owner, owner);
        EXPECT_TRUE(MailThreadsEnded());
        EXPECT_EQ(0u, catcher.Count()) << "the box came from the bar's own thread";
        if (row.barClosed)
            m_owner = NewOwner();
    }
}

// Outlook cannot be tried without the mail module: 0, and the caller says
// the module is missing. The threads end without a word when the module is
// missing or lacks the export, except tell-a-friend, which reports a module
// without its export.
TEST_F(Mail, AMissingOrIncompleteMailModule)
{
    struct Row {
        const char* name;
        const char* client;
        bool friendMail;
        bool missing;  // else a library without the mail exports in its place
        int result;
        bool reported;
    } rows[] = {
        { "Outlook, no module", kOutlook, false, true, 0, false },
        { "Outlook, module without exports", kOutlook, false, false, 1, false },
        { "Simple MAPI, no module", kOtherClient, false, true, 1, false },
        { "Simple MAPI, module without exports", kOtherClient, false, false, 1, false },
        { "tell a friend, no module", kOtherClient, true, true, 1, false },
        { "tell a friend, module without exports", kOtherClient, true, false, 1, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Script();
        DeleteFileA(install.File("Postrel.dll").c_str());
        if (!row.missing) {
            ASSERT_TRUE(CopyFileA((FakeMapiFolder("nosend") + "mapi32.dll").c_str(),
                                  install.File("Postrel.dll").c_str(), FALSE));
        }
        CCollectionManager& manager = Manager(row.client);
        EXPECT_EQ(row.result, row.friendMail ? manager.StartTellAFriend() : manager.SendItemByMail(kHomepage, 0, ""));
        if (row.reported) {
            EXPECT_EQ(kCannotSend, AnswerThreadBox());
        }
        EXPECT_TRUE(MailThreadsEnded());
        EXPECT_FALSE(WaitForWindowOf(GetCurrentProcessId(), "#32770", "Notice", 0)) << "a box stays";
        EXPECT_TRUE(m_mapi->Record().empty());
        EXPECT_TRUE(m_automation->Record().empty());
        EXPECT_EQ(0u, catcher.Count());
    }
}

// Without an installation folder the module's bare name would be looked
// for along the loader's search path, the working folder included.
TEST_F(Mail, NoMailModuleIsLoadedWithoutAnInstallationFolder)
{
    ASSERT_TRUE(SetProduct("SysPath", ""));
    LoadSettings();
    WorkingFolder folder(install.SysPath());
    ASSERT_TRUE(folder.Moved());
    const char* clients[] = { kOutlook, kOtherClient };
    for (const char* client : clients) {
        SCOPED_TRACE(client);
        Script();
        Manager(client).SendItemByMail(kHomepage, 0, "");
        Manager(client).StartTellAFriend();
        EXPECT_TRUE(MailThreadsEnded());
        EXPECT_FALSE(LibraryLoaded(install.File("Postrel.dll")));
        EXPECT_TRUE(m_mapi->Record().empty());
        EXPECT_TRUE(m_automation->Record().empty());
    }
}

// The user may send long after the bar is gone: the mail thread keeps the
// module (it counts in ServerObjectCount, which DllCanUnloadNow reads) until
// it ends.
TEST_F(Mail, AMailThreadHoldsTheModuleUntilItEnds)
{
    Script("", "", SUCCESS_SUCCESS, true);
    ASSERT_EQ(1, Manager(kOtherClient).BuildMailPage(kHomepage, 0));
    const std::string page = Page();
    EXPECT_EQ(1, m_manager->SendItemByMail(kHomepage, 0, ""));
    ExpectPageMail(WaitForMapiSend(), page);
    m_manager.reset();
    EXPECT_EQ(m_threadsBefore + 1, ServerObjectCount.Value());
    m_mapi->ReleaseSends();
    EXPECT_TRUE(MailThreadsEnded());
    EXPECT_EQ((Calls{ "MAPILogon", "MAPISendMail", "MAPILogoff" }), m_mapi->Calls());
}

// Two bars mailing at once, one of them closed while both mails wait in
// their compose windows: each mail attaches a page of its own, named
// "mail.html" for the reader, which stays until that mail is done and then
// goes; nothing of either is left in the installation folder.
TEST_F(Mail, EachMailKeepsAPageOfItsOwnUntilItIsDone)
{
    install.WriteCollection("db\\homepage.vlx", {
        { "http://www.a.example/", "http://www.a.example/", "Page of A", "A", "1." },
        { "http://www.b.example/", "http://www.b.example/", "Page of B", "B", "2." },
    });
    Script("", "", SUCCESS_SUCCESS, true);
    CCollectionManager& first = Manager(kOtherClient);
    std::unique_ptr<CCollectionManager> second(new CCollectionManager);
    second->SetOwnerWindow(m_owner);
    second->SetModeHomepage();

    ASSERT_EQ(1, first.SendItemByMail(kHomepage, 0, ""));
    ASSERT_EQ(1, second->SendItemByMail(kHomepage, 1, ""));
    ASSERT_TRUE(WaitForRecordEntries(m_mapi->RecordPath(), "MAPISendMail", 2, kWait))
        << ::testing::PrintToString(m_mapi->Calls()) << " boxes " << catcher.Count();
    second.reset();

    struct Sent {
        std::string path;
        std::string content;
    };
    std::vector<Sent> sent;
    for (const RecordEntry& send : EntriesOf(m_mapi->Record(), "MAPISendMail")) {
        EXPECT_EQ("\"mail.html\"", send.Get("file0.lpszFileName"));
        const std::string path = send.Get("file0.lpszPathName");
        ASSERT_GE(path.size(), 2u);
        sent.push_back({ path.substr(1, path.size() - 2), send.Get("file0.content") });
    }
    ASSERT_EQ(2u, sent.size());
    EXPECT_NE(sent[0].path, sent[1].path);
    EXPECT_NE(sent[0].content, sent[1].content);
    for (const Sent& mail : sent) {
        SCOPED_TRACE(mail.path);
        EXPECT_EQ(0u, mail.path.find(install.SysPath())) << "the page lies outside the installation folder";
        std::string onDisk = "(no page)";
        ReadFileBytes(mail.path, &onDisk);
        EXPECT_EQ(mail.content, Quoted(onDisk.c_str())) << "a mail in flight lost its page";
    }
    EXPECT_FALSE(FileExists(install.File("mail.html.new")));

    m_mapi->ReleaseSends();
    EXPECT_TRUE(MailThreadsEnded());
    for (const Sent& mail : sent) {
        EXPECT_FALSE(FileExists(mail.path)) << mail.path;
    }
    EXPECT_EQ(std::vector<std::string>{}, FolderEntries(install.File("mail\\")))
        << "a mail that is done left its folder";
    EXPECT_EQ(0u, catcher.Count());
}

// A browser that ended while a compose window was open left that mail's
// page. The next page made removes every page folder whose process no
// longer runs, or runs under a number it took over later (the folder was
// written well before it started; a second before may be the coarse time
// of a file system), and nothing else: pages of running processes, this
// one's own, other folders.
TEST_F(Mail, ThePagesOfProcessesThatEndedGoWithTheNextPage)
{
    IdleProcess ended;
    IdleProcess running;
    ASSERT_TRUE(ended.Started() && running.Started());
    ASSERT_TRUE(ended.End());
    const std::string endedId = std::to_string(ended.Id());
    const std::string runningId = std::to_string(running.Id());
    struct Row {
        std::string folder;
        bool page;
        int writtenSecondsBeforeItsProcess;  // 0: as written now
        bool kept;
    } rows[] = {
        { endedId + "-1", true, 0, false },
        { endedId + "-2", false, 0, false },
        { "4000000000-3", true, 0, false },
        { runningId + "-4", true, 0, true },
        { runningId + "-5", true, 24 * 3600, false },
        { runningId + "-6", true, 1, true },
        { std::to_string(GetCurrentProcessId()) + "-7777", true, 0, true },
        { endedId + "-x", true, 0, true },
        { "notes", true, 0, true },
    };
    ASSERT_TRUE(CreateDirectoryA(install.File("mail").c_str(), nullptr));
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        const std::string folder = install.File("mail\\" + row.folder);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
        if (row.page) {
            ASSERT_TRUE(WriteFileBytes(folder + "\\mail.html", "<html>left behind</html>"));
        }
        if (row.writtenSecondsBeforeItsProcess) {
            FileHandle handle(CreateFileA(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            ULARGE_INTEGER time;
            const FILETIME started = running.Created();
            time.LowPart = started.dwLowDateTime;
            time.HighPart = started.dwHighDateTime;
            time.QuadPart -= row.writtenSecondsBeforeItsProcess * 10000000ull;
            const FILETIME written = { time.LowPart, time.HighPart };
            ASSERT_TRUE(SetFileTime(handle.Get(), nullptr, nullptr, &written));
        }
        if (row.kept)
            expected.push_back(row.folder + "\\");
    }
    std::sort(expected.begin(), expected.end());

    ASSERT_EQ(1, Manager(kOtherClient).BuildMailPage(kHomepage, 0));

    // Besides the folders kept, one of this process's own: the new page's.
    std::vector<std::string> left = FolderEntries(install.File("mail\\"));
    const std::string own = std::to_string(GetCurrentProcessId()) + "-";
    const auto made = std::find_if(left.begin(), left.end(), [&](const std::string& entry) {
        return entry.compare(0, own.size(), own) == 0 &&
               std::none_of(std::begin(rows), std::end(rows),
                            [&](const Row& row) { return row.folder + "\\" == entry; });
    });
    ASSERT_NE(left.end(), made) << "no folder for the new page";
    EXPECT_TRUE(FileExists(install.File("mail\\" + *made + "mail.html")));
    left.erase(made);
    EXPECT_EQ(expected, left);
    for (const Row& row : rows) {
        if (row.kept && row.page) {
            EXPECT_TRUE(FileExists(install.File("mail\\" + row.folder + "\\mail.html"))) << row.folder;
        }
    }
}

}  // namespace
