// Mailing an item of the view and telling a friend, through the mail module
// Postrel.dll copied into the test's installation, the fake Simple MAPI
// library beside it (mapi/FakeMapi.h) and the automation server standing in
// for Outlook (automation/AutomationDouble.h). The Simple MAPI routes run on
// threads of their own: the tests wait for them through the fake's record
// and through ServerObjectCount, which counts each running mail thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <mapi.h>
#include <string.h>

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
        m_owner = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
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

// A title quoted either way stays inside its attribute, and a title in the
// pages' own code page arrives as its bytes, in a page that says which code
// page that is.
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
        { "windows-1252 letters", "Caf\xE9 \x80uro", "<b>$T</b>", "<b>4. Caf\xE9 \x80uro</b>" },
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

TEST_F(Mail, TheShippedTemplateDeclaresItsCodePage)
{
    std::string shipped;
    ASSERT_TRUE(ReadFileBytes(BinPath("tmail.html"), &shipped));
    std::string lower = shipped;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(tolower(c)); });
    const size_t headEnd = lower.find("</head>");
    const size_t declared = lower.find("<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">");
    ASSERT_NE(std::string::npos, headEnd) << shipped;
    EXPECT_LT(declared, headEnd) << shipped;
    EXPECT_LT(declared, lower.find("<title>")) << "the code page comes before the first text";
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
// reported by the thread itself, in a box owned by the bar window.
TEST_F(Mail, AFailedSendIsReportedFromTheMailThread)
{
    struct Row {
        const char* name;
        bool friendMail;
    } rows[] = { { "item", false }, { "tell a friend", true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Script("", "", MAPI_USER_ABORT);
        CCollectionManager& manager = Manager(kOtherClient);
        EXPECT_EQ(1, row.friendMail ? manager.StartTellAFriend() : manager.SendItemByMail(kHomepage, 0, ""));
        HWND owner = nullptr;
        EXPECT_EQ(kCannotSend, AnswerThreadBox(&owner));
        EXPECT_EQ(m_owner, owner);
        EXPECT_TRUE(MailThreadsEnded());
        EXPECT_EQ(0u, catcher.Count()) << "the box came from the bar's own thread";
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
    EXPECT_EQ(0u, catcher.Count());
}

}  // namespace
