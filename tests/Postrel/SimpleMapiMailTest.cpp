// The Simple MAPI exports against the fake mapi32.dll (mapi/FakeMapi.h).

#include <gtest/gtest.h>

#include <windows.h>
#include <mapi.h>

#include <string>
#include <vector>

#include "PostrelLibrary.h"
#include "mapi/FakeMapi.h"
#include "process/Environment.h"
#include "system/MsgBoxCatcher.h"
#include "system/TestFiles.h"

namespace {

using Calls = std::vector<std::string>;

// Flags 3 is MAPI_LOGON_UI with MAPI_NEW_SESSION, with no profile or password, so the logon may
// show its dialog.
const FieldTable kLogon = {
    { "uiParam", "0" }, { "profile", "NULL" }, { "password", "NULL" }, { "flags", "3" }, { "reserved", "0" } };
// Logoff hands back the session the fake gave out.
const FieldTable kLogoff = {
    { "session", std::to_string(kFakeMapiSession) }, { "uiParam", "0" }, { "flags", "0" }, { "reserved", "0" } };

class SimpleMapiMailTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_postrel.Loaded()); }

    // text is the file name below the folder for the file export and the note for the text export;
    // the folder comes first.
    int Send(const char* exportName, const std::string& folder, const char* text, const char* subject)
    {
        return m_postrel.Export(exportName)(folder.c_str(), text, subject);
    }

    PostrelLibrary m_postrel;
    // Catches message boxes so the tests can check that none appeared.
    MsgBoxCatcher m_boxes;
};

// The module loaded under that path is the fake, not Wine's own mapi32.
void ExpectFakeLoadedFrom(const std::string& folder)
{
    // Looks the module up by the full path it was loaded from; the fake is told from other mapi32
    // modules by its VelsorFakeMapi export.
    HMODULE loaded = GetModuleHandleA((folder + "mapi32.dll").c_str());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(GetProcAddress(loaded, "VelsorFakeMapi"));
}

TEST_F(SimpleMapiMailTest, FileMailAttachesTheFolderPathUnderItsNameWithTheSubjectAndNoRecipients)
{
    MapiScript script;
    ScopedEnvironment environment(script.Environment());
    const std::string folder = FakeMapiFolder("full");

    EXPECT_EQ(1, Send(kSendFileMailExport, folder, "mail.html", "Velsor mail"));

    const std::vector<RecordEntry> record = script.Record();
    ASSERT_EQ((Calls{ "MAPILogon", "MAPISendMail", "MAPILogoff" }), script.Calls());
    ExpectFields(record[0], kLogon);
    // Sent with session 0 and MAPI_DIALOG so the compose window opens; the note is an empty string
    // rather than NULL, there are no recipients, and the one file carries the folder joined to the
    // name, and the bare name.
    ExpectFields(record[1], {
        { "session", "0" }, { "uiParam", "0" }, { "flags", std::to_string(MAPI_DIALOG) }, { "reserved", "0" },
        { "msg.ulReserved", "0" }, { "msg.lpszSubject", "\"Velsor mail\"" }, { "msg.lpszNoteText", "\"\"" },
        { "msg.lpszMessageType", "NULL" }, { "msg.lpszDateReceived", "NULL" },
        { "msg.lpszConversationID", "NULL" }, { "msg.flFlags", "0" }, { "msg.lpOriginator", "NULL" },
        { "msg.nRecipCount", "0" }, { "msg.nFileCount", "1" }, { "msg.lpFiles", "set" },
        { "file0.ulReserved", "0" }, { "file0.flFlags", "0" }, { "file0.nPosition", "0" },
        { "file0.lpszPathName", Quoted((folder + "mail.html").c_str()) },
        { "file0.lpszFileName", "\"mail.html\"" }, { "file0.lpFileType", "NULL" },
    });
    ExpectFields(record[2], kLogoff);
    ExpectFakeLoadedFrom(folder);
    EXPECT_EQ(0u, m_boxes.Count());
}

// A file below the folder is attached from its path and shown to the
// reader under its own name, without the folders it lies in.
TEST_F(SimpleMapiMailTest, FileBelowTheFolderShowsUnderItsOwnName)
{
    const std::string folder = FakeMapiFolder("full");
    struct Row {
        const char* fileName;
        const char* shown;
    } rows[] = {
        { "mail.html", "\"mail.html\"" },
        { "mail\\12-3\\mail.html", "\"mail.html\"" },
        { "a\\b\\c\\page.htm", "\"page.htm\"" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fileName);
        MapiScript script;
        ScopedEnvironment environment(script.Environment());
        // Each row is its own logon and send, so exactly one send is looked for.
        EXPECT_EQ(1, Send(kSendFileMailExport, folder, row.fileName, "Velsor mail"));
        const std::vector<RecordEntry> sends = EntriesOf(script.Record(), "MAPISendMail");
        ASSERT_EQ(1u, sends.size());
        EXPECT_EQ(Quoted((folder + row.fileName).c_str()), sends[0].Get("file0.lpszPathName"));
        EXPECT_EQ(row.shown, sends[0].Get("file0.lpszFileName"));
    }
}

TEST_F(SimpleMapiMailTest, TextMailCarriesTheNoteAndSubjectWithoutFiles)
{
    MapiScript script;
    ScopedEnvironment environment(script.Environment());

    EXPECT_EQ(1, Send(kSendTextMailExport, FakeMapiFolder("full"), "Have a look\nat velsor.example",
                      "Velsor - I found it!"));

    const std::vector<RecordEntry> record = script.Record();
    ASSERT_EQ((Calls{ "MAPILogon", "MAPISendMail", "MAPILogoff" }), script.Calls());
    ExpectFields(record[0], kLogon);
    ExpectFields(record[1], {
        { "session", "0" }, { "uiParam", "0" }, { "flags", std::to_string(MAPI_DIALOG) }, { "reserved", "0" },
        { "msg.ulReserved", "0" }, { "msg.lpszSubject", "\"Velsor - I found it!\"" },
        { "msg.lpszNoteText", "\"Have a look\nat velsor.example\"" }, { "msg.lpszMessageType", "NULL" },
        { "msg.lpszDateReceived", "NULL" }, { "msg.lpszConversationID", "NULL" }, { "msg.flFlags", "0" },
        { "msg.lpOriginator", "NULL" }, { "msg.nRecipCount", "0" }, { "msg.nFileCount", "0" },
        { "msg.lpFiles", "NULL" },
    });
    ExpectFields(record[2], kLogoff);
}

// Every failure answers 0 and shows nothing of the module's own. A library
// that lacks an entry point the mail needs is never called (it would be
// called through NULL) and is released.
TEST_F(SimpleMapiMailTest, FailuresAnswerZeroSilently)
{
    // An empty folder, so loading mapi32.dll from it fails.
    TempDir noLibrary;
    struct Row {
        const char* name;
        std::string folder;
        ULONG logonResult;
        ULONG sendResult;
        Calls calls;
        // logonResult and sendResult are what the fake answers; released rows expect no mapi32.dll
        // from that folder to stay loaded after the call.
        bool released;
    } rows[] = {
        { "no mapi32.dll in the folder", noLibrary.Path(), 0, 0, {}, true },
        { "logon refused", FakeMapiFolder("full"), MAPI_E_LOGIN_FAILURE, 0, { "MAPILogon" }, false },
        { "user cancelled the compose window", FakeMapiFolder("full"), 0, MAPI_USER_ABORT,
          { "MAPILogon", "MAPISendMail", "MAPILogoff" }, false },
        { "send failed", FakeMapiFolder("full"), 0, MAPI_E_FAILURE, { "MAPILogon", "MAPISendMail", "MAPILogoff" },
          false },
        { "library without MAPISendMail", FakeMapiFolder("nosend"), 0, 0, {}, true },
        { "library without MAPILogon", FakeMapiFolder("nologon"), 0, 0, {}, true },
    };
    // Both exports take each route and must answer 0 on every one.
    for (const char* exportName : { kSendFileMailExport, kSendTextMailExport }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(exportName) + ": " + row.name);
            // A refused logon stops after MAPILogon, while a cancelled or failed send still logs
            // off, as the call lists show.
            MapiScript script(row.logonResult, row.sendResult);
            ScopedEnvironment environment(script.Environment());
            EXPECT_EQ(0, Send(exportName, row.folder, "mail.html", "Velsor mail"));
            EXPECT_EQ(row.calls, script.Calls());
            if (row.released) {
                // Checked only for the rows that never reach MAPILogon.
                EXPECT_FALSE(GetModuleHandleA((row.folder + "mapi32.dll").c_str()));
            }
        }
    }
    // Failures stay silent: no box in any of the twelve runs.
    EXPECT_EQ(0u, m_boxes.Count());
}

// The attachment's path is given to Simple MAPI in 256 bytes: a longer one
// would be cut, attaching another file or none, so it is not sent; that is
// known before the mail client is asked for anything, logon dialog and all.
TEST_F(SimpleMapiMailTest, AnAttachmentPathLongerThan255CharactersIsNotSent)
{
    const std::string folder = FakeMapiFolder("full");
    struct Row {
        size_t pathLength;
        int result;
        Calls calls;
    } rows[] = {
        { 255, 1, { "MAPILogon", "MAPISendMail", "MAPILogoff" } },
        { 256, 0, {} },
        { 400, 0, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("path of " + std::to_string(row.pathLength));
        // The name is padded with 'm' so that the folder plus the name, ".html" included, is
        // exactly pathLength long: a folder of 40 characters and a length of 255 give 210 'm's and
        // ".html".
        const std::string fileName = std::string(row.pathLength - folder.size() - 5, 'm') + ".html";
        MapiScript script;
        ScopedEnvironment environment(script.Environment());
        EXPECT_EQ(row.result, Send(kSendFileMailExport, folder, fileName.c_str(), "Velsor mail"));
        EXPECT_EQ(row.calls, script.Calls());
        const std::vector<RecordEntry> sends = EntriesOf(script.Record(), "MAPISendMail");
        // Where the mail went, the path arrived whole, not cut.
        if (!sends.empty()) {
            EXPECT_EQ(Quoted((folder + fileName).c_str()), sends[0].Get("file0.lpszPathName"));
        }
    }
}

}  // namespace
