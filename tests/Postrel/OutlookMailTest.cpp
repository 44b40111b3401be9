// OutlookSendMail against the recording automation server registered for
// "OutLook.Application" (automation/AutomationDouble.h).

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "PostrelLibrary.h"
#include "automation/AutomationRecord.h"
#include "kit/UniqueHandle.h"
#include "process/Environment.h"
#include "system/TestFiles.h"

namespace {

using Calls = std::vector<std::string>;

const char kSubject[] = "Velsor mail";
// Lines end in CR LF in the file; read as text, the body has LF alone.
const char kPage[] = "<html><body>\r\n<a href=\"http://www.garden.example/\">Garden</a>\r\n</body></html>\r\n";
const char kBody[] = "<html><body>\n<a href=\"http://www.garden.example/\">Garden</a>\n</body></html>\n";

// Each test needs the registered automation double, the loaded Postrel.dll and the page file
// written with CR LF line ends.
class OutlookMailTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(AutomationDoubleRegistered(&why)) << why;
        ASSERT_TRUE(m_postrel.Loaded());
        ASSERT_TRUE(WriteFileBytes(m_page, kPage));
    }

    // Calls the mail export with the page path, the name "mail.html" and the subject; the tests
    // expect 1 when the sequence reaches a Display that works and 0 otherwise.
    int Send(const std::string& page) { return m_postrel.Export(kOutlookMailExport)(page.c_str(), "mail.html", kSubject); }

    PostrelLibrary m_postrel;
    TempDir m_folder;
    // Initialised after m_folder because it is declared after it, so the order of these members
    // matters.
    std::string m_page = m_folder.File("mail.html");
};

// One full run: the calls, their arguments and results as recorded, and the objects made and
// released.
TEST_F(OutlookMailTest, ShowsANewMailItemWithTheSubjectAndThePageAsItsHtmlBody)
{
    AutomationScript script;
    ScopedEnvironment environment(script.Environment());

    EXPECT_EQ(1, Send(m_page));

    ASSERT_EQ((Calls{ "outlook.CreateItem", "item.Subject", "item.HTMLBody", "item.Display" }), script.Calls());
    const std::vector<RecordEntry> calls = script.Invokes();
    // Flags 1 is DISPATCH_METHOD and 4 DISPATCH_PROPERTYPUT, and a named argument of -3 is
    // DISPID_PROPERTYPUT, so Subject and HTMLBody are property sets while CreateItem and Display
    // are method calls.
    const FieldTable expected[] = {
        { { "flags", "1" }, { "named", "" }, { "args", "1" }, { "arg0.vt", "VT_I4" }, { "arg0", "0" }, { "result", "item" } },
        { { "flags", "4" }, { "named", "-3" }, { "args", "1" }, { "arg0.vt", "VT_BSTR" }, { "arg0", kSubject } },
        { { "flags", "4" }, { "named", "-3" }, { "args", "1" }, { "arg0.vt", "VT_BSTR" }, { "arg0", kBody } },
        { { "flags", "1" }, { "named", "" }, { "args", "0" } },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        ExpectFields(calls[i], expected[i]);
    // Objects are released in the reverse of the order they were created: the item before the
    // application.
    EXPECT_EQ((Calls{ "outlook", "item" }), script.Created());
    EXPECT_EQ((Calls{ "item", "outlook" }), script.Released());
}

// Items without HTML bodies take the page as an attachment; a subject the
// item does not take is left out; any other failure gives 0.
TEST_F(OutlookMailTest, RoutesAndFailuresOfTheAutomationSequence)
{
    // A refused member never shows among the calls, while a failing one is called and fails: a
    // refused or failing Subject still sends, a refused or failing Display gives 0, and without
    // HTMLBody the page goes through Attachments.Add.
    const Calls full = { "outlook.CreateItem", "item.Subject", "item.HTMLBody", "item.Display" };
    const Calls attached = { "outlook.CreateItem", "item.Subject", "item.Attachments", "attachments.Add",
                             "item.Display" };
    struct Row {
        const char* name;
        const char* refuse;
        const char* fail;
        int result;
        Calls calls;
    } rows[] = {
        { "HTML body", "", "", 1, full },
        { "no HTMLBody: attached", "HTMLBody", "", 1, attached },
        { "no Subject", "Subject", "", 1, { "outlook.CreateItem", "item.HTMLBody", "item.Display" } },
        { "Subject fails", "", "Subject", 1, full },
        { "Display fails", "", "Display", 0, full },
        { "no Display", "Display", "", 0, { "outlook.CreateItem", "item.Subject", "item.HTMLBody" } },
        { "HTMLBody fails", "", "HTMLBody", 0, { "outlook.CreateItem", "item.Subject", "item.HTMLBody" } },
        { "Add fails", "HTMLBody", "Add", 0, { "outlook.CreateItem", "item.Subject", "item.Attachments",
                                                "attachments.Add" } },
        { "no Add", "HTMLBody,Add", "", 0, { "outlook.CreateItem", "item.Subject", "item.Attachments" } },
        { "no Attachments", "HTMLBody,Attachments", "", 0, { "outlook.CreateItem", "item.Subject" } },
        { "Attachments fails", "HTMLBody", "Attachments", 0,
          { "outlook.CreateItem", "item.Subject", "item.Attachments" } },
        { "CreateItem fails", "", "CreateItem", 0, { "outlook.CreateItem" } },
        { "no CreateItem", "CreateItem", "", 0, {} },
        { "Outlook cannot start", "", "create", 0, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AutomationScript script(row.refuse, row.fail);
        ScopedEnvironment environment(script.Environment());
        EXPECT_EQ(row.result, Send(m_page));
        EXPECT_EQ(row.calls, script.Calls());
        // On every route, failing ones included, each created object is released.
        EXPECT_EQ(script.Created().size(), script.Released().size()) << "an object was not released";
        for (const RecordEntry& call : script.Invokes()) {
            // The attachment is the page file itself, passed by its full path.
            if (call.Get("member") == "Add") {
                EXPECT_EQ(m_page, call.Get("arg0"));
            }
        }
    }
}

TEST_F(OutlookMailTest, AnEmptyOrMissingPageGivesZeroBeforeOutlookStarts)
{
    const std::string empty = m_folder.File("empty.html");
    ASSERT_TRUE(WriteFileBytes(empty, ""));
    // A zero-length file and a path that does not exist are treated alike.
    for (const std::string& page : { empty, m_folder.File("missing.html") }) {
        SCOPED_TRACE(page);
        AutomationScript script;
        ScopedEnvironment environment(script.Environment());
        EXPECT_EQ(0, Send(page));
        // An empty record shows that nothing was created or called: the page is checked before
        // automation starts.
        EXPECT_TRUE(script.Record().empty());
    }
}

struct ApartmentRun {
    MailExport send;
    const char* page;
    bool initialise;
    DWORD model;
    // Sentinels that no real outcome has, so a run that never sets them fails the test's
    // expectations.
    int result = -1;
    HRESULT probe = E_UNEXPECTED;
};

// Sends from a thread of its own in the given apartment, then probes what
// is left of COM on the thread: S_OK for no COM, S_FALSE for the
// multithreaded apartment, RPC_E_CHANGED_MODE for a single-threaded one.
DWORD WINAPI SendInApartment(void* param)
{
    auto* run = static_cast<ApartmentRun*>(param);
    if (run->initialise)
        CoInitializeEx(nullptr, run->model);
    run->result = run->send(run->page, "mail.html", kSubject);
    run->probe = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A successful probe is one more initialisation on the thread, so it is undone before the
    // thread's own.
    if (SUCCEEDED(run->probe))
        CoUninitialize();
    if (run->initialise)
        CoUninitialize();
    return 0;
}

// COM is uninitialised only when the call initialised it: a caller in the
// multithreaded apartment keeps its COM.
TEST_F(OutlookMailTest, LeavesTheCallersApartmentAsItFoundIt)
{
    struct Row {
        const char* name;
        bool initialise;
        DWORD model;
        HRESULT probe;
    } rows[] = {
        { "no COM", false, 0, S_OK },
        { "single-threaded apartment", true, COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE },
        { "multithreaded apartment", true, COINIT_MULTITHREADED, S_FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AutomationScript script;
        ScopedEnvironment environment(script.Environment());
        ApartmentRun run{ m_postrel.Export(kOutlookMailExport), m_page.c_str(), row.initialise, row.model };
        KernelHandle thread(CreateThread(nullptr, 0, SendInApartment, &run, 0, nullptr));
        ASSERT_TRUE(thread);
        // run lives in this loop pass, so the thread must have ended before the pass does; 30
        // seconds bounds the wait.
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.Get(), 30000));
        EXPECT_EQ(1, run.result);
        // Each row expects the probe to find exactly the apartment the thread set up before the
        // send.
        EXPECT_EQ(row.probe, run.probe);
    }
}

}  // namespace
