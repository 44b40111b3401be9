// The patch job: one first updater on the machine, the progress dialog, and
// the download into the updater path, with Cancel closing only the dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "net/LoopbackServer.h"
#include "net/MutexInOtherProcess.h"
#include "net/PatchDownloadThread.h"
#include "net/UpdatesMutexTurn.h"
#include "res/PatchProgressIds.h"
#include "install/InstallFolder.h"
#include "system/TestFiles.h"
#include "threads/CommandWindow.h"

namespace {

const DWORD kPatienceMs = 10000;

std::string ControlText(HWND dialog, int id)
{
    char text[256] = "<poison>";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::string WindowText(HWND window)
{
    char text[256] = "<poison>";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The text of the dialog's one static text control.
std::string DialogMessage(HWND dialog)
{
    std::string found;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32];
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0 && GetDlgCtrlID(child) != IDC_PATCH_PICTURE)
            found = WindowText(child);
    }
    return found;
}

}  // namespace

class PatchDownloadThreadTest : public InstallFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(turn.Ok());
        InstallFixture::SetUp();
        settings->m_UpdaterPath = updater.c_str();
    }

    UpdatesMutexTurn turn;
    LoopbackServer server;
    CommandWindow owner;
    std::string updater = install.File("vlxupd.exe");
};

TEST_F(PatchDownloadThreadTest, OnlyTheFirstJobOnTheMachineIsTheFirstUpdater)
{
    auto* first = new CPatchDownloadThread(owner.Window(), kClient, server.Host(), server.Port());
    EXPECT_EQ(1, first->IsFirstUpdater());
    auto* second = new CPatchDownloadThread(owner.Window(), kClient, server.Host(), server.Port());
    EXPECT_EQ(0, second->IsFirstUpdater());
    delete second;
    EXPECT_EQ(1, first->IsFirstUpdater());
    delete first;

    // With the first gone, the next one is first again...
    {
        CPatchDownloadThread again(owner.Window(), kClient, server.Host(), server.Port());
        EXPECT_EQ(1, again.IsFirstUpdater());
    }
    // ...unless another process runs a download.
    MutexInOtherProcess other(CPatchDownloadThread::kUpdatesMutexName);
    ASSERT_TRUE(other.Ok());
    CPatchDownloadThread here(owner.Window(), kClient, server.Host(), server.Port());
    EXPECT_EQ(0, here.IsFirstUpdater());
}

TEST_F(PatchDownloadThreadTest, ProgressDialogShowsAndGoesWithTheJob)
{
    auto* job = new CPatchDownloadThread(owner.Window(), kClient, server.Host(), server.Port());
    EXPECT_EQ(NULL, job->GetProgressWindow());
    job->ShowProgress();
    HWND dialog = job->GetProgressWindow();
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(owner.Window(), GetParent(dialog));
    EXPECT_EQ("Updating Search Engines", WindowText(dialog));
    EXPECT_EQ("Please wait while Velsor updates your search engines...", DialogMessage(dialog));
    EXPECT_EQ("Cancel", ControlText(dialog, IDCANCEL));
    EXPECT_TRUE(SendDlgItemMessageA(dialog, IDC_PATCH_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0);
    PBRANGE range = { -1, -1 };
    SendDlgItemMessageA(dialog, IDC_PATCH_PROGRESS, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(0, range.iLow);
    EXPECT_EQ(100, range.iHigh);
    EXPECT_EQ(0, SendDlgItemMessageA(dialog, IDC_PATCH_PROGRESS, PBM_GETPOS, 0, 0));

    // Showing again makes no second dialog.
    job->ShowProgress();
    EXPECT_EQ(dialog, job->GetProgressWindow());

    // Cancel ends the dialog; the window goes with the job.
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindow(dialog));
    delete job;
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(PatchDownloadThreadTest, RunDownloadsIntoTheUpdaterPath)
{
    settings->m_PatchLevel = "1004";
    const std::string body = BinaryBody(12000);
    server.Script(ScriptedReply::Body(body));
    CPatchDownloadThread job(owner.Window(), kClient, server.Host(), server.Port());
    job.ShowProgress();
    EXPECT_EQ(1, job.Run());

    std::string written;
    ASSERT_TRUE(ReadFileBytes(updater, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("GET /srv/e?i=C7&v=2.08&l=1004 HTTP/1.0", server.Requests()[0].requestLine);
    // Three steps of 5000 bytes: the range 0 to 3, the last position 2.
    HWND dialog = job.GetProgressWindow();
    PBRANGE range = { -1, -1 };
    SendDlgItemMessageA(dialog, IDC_PATCH_PROGRESS, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(0, range.iLow);
    EXPECT_EQ(3, range.iHigh);
    EXPECT_EQ(2, SendDlgItemMessageA(dialog, IDC_PATCH_PROGRESS, PBM_GETPOS, 0, 0));
}

TEST_F(PatchDownloadThreadTest, RunReportsFailures)
{
    server.Script(ScriptedReply::Status("HTTP/1.0 404 Not Found", "<html>no patch</html>"));
    CPatchDownloadThread down(owner.Window(), kClient, server.Host(), server.Port());
    EXPECT_EQ(-1, down.Run());
    CPatchDownloadThread refused(owner.Window(), kClient, "127.0.0.1", LoopbackServer::RefusedPort());
    EXPECT_EQ(-5, refused.Run());
    EXPECT_FALSE(FileExists(updater));
}

TEST_F(PatchDownloadThreadTest, CancelClosesTheDialogAndTheDownloadGoesOn)
{
    HANDLE gate = CreateEventA(NULL, TRUE, FALSE, NULL);
    const std::string body = BinaryBody(7000);
    server.Script(ScriptedReply::Body(body).HeldBy(gate));

    auto* job = new CPatchDownloadThread(owner.Window(), kClient, server.Host(), server.Port());
    ASSERT_EQ(1, job->Create());
    HWND dialog = job->GetProgressWindow();
    ASSERT_TRUE(IsWindowVisible(dialog));
    ASSERT_TRUE(server.WaitForRequests(1, kPatienceMs));
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(dialog));

    SetEvent(gate);
    MSG msg = {};
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(266u, msg.wParam);
    EXPECT_EQ(1, msg.lParam);
    std::string written;
    ASSERT_TRUE(ReadFileBytes(updater, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
    // Let go at once: the job's thread may still be on its way out, and
    // deletes it then.
    WorkerJob::Dispose(job);
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return !IsWindow(dialog); }));
    CloseHandle(gate);
}

// A job its owner leaves behind while it downloads is deleted by its own
// thread; the dialog, which only its own thread may destroy, goes all the
// same.
TEST_F(PatchDownloadThreadTest, ProgressDialogGoesWithAJobLeftToItsThread)
{
    HANDLE gate = CreateEventA(NULL, TRUE, FALSE, NULL);
    server.Script(ScriptedReply::Body(BinaryBody(7000)).HeldBy(gate));

    auto* job = new CPatchDownloadThread(owner.Window(), kClient, server.Host(), server.Port());
    ASSERT_EQ(1, job->Create());
    HWND dialog = job->GetProgressWindow();
    ASSERT_TRUE(IsWindow(dialog));
    ASSERT_TRUE(server.WaitForRequests(1, kPatienceMs));
    WorkerJob::Dispose(job);

    SetEvent(gate);
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(FileExists(updater));
    CloseHandle(gate);
}
