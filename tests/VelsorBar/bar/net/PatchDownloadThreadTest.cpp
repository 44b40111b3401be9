// The patch job: one first updater on the machine, the progress dialog its
// owner shows, and the download into the updater path, reported in that
// dialog, with Cancel closing only the dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "com/ServerObjectCount.h"
#include "dialogs/PatchProgressDialog.h"
#include "kit/UniqueHandle.h"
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

// The dialog counts in the module's count for as long as its window
// exists, hidden by Cancel too.
TEST_F(PatchDownloadThreadTest, ProgressDialogShowsAndCountsWhileItExists)
{
    const LONG baseline = ServerObjectCount.Value();
    PatchProgressDialog progress;
    EXPECT_EQ(NULL, progress.Window());
    progress.Show(owner.Window());
    HWND dialog = progress.Window();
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
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());

    // Showing again makes no second dialog.
    progress.Show(owner.Window());
    EXPECT_EQ(dialog, progress.Window());
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());

    // Cancel hides the dialog; the window stays, and counts.
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());
    progress.Close();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(NULL, progress.Window());
    EXPECT_EQ(baseline, ServerObjectCount.Value());

    // However the window goes, its count goes with it.
    progress.Show(owner.Window());
    ASSERT_TRUE(IsWindow(progress.Window()));
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());
    DestroyWindow(progress.Window());
    EXPECT_EQ(baseline, ServerObjectCount.Value());
}

TEST_F(PatchDownloadThreadTest, RunDownloadsIntoTheUpdaterPath)
{
    settings->m_PatchLevel = "1004";
    const std::string body = BinaryBody(12000);
    server.Script(ScriptedReply::Body(body));
    PatchProgressDialog progress;
    progress.Show(owner.Window());
    CPatchDownloadThread job(owner.Window(), kClient, server.Host(), server.Port());
    job.SetProgressWindow(progress.Window());
    EXPECT_EQ(1, job.Run());

    std::string written;
    ASSERT_TRUE(ReadFileBytes(updater, &written));
    EXPECT_TRUE(written == body) << written.size() << " bytes written";
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("GET /srv/e?i=C7&v=2.08&l=1004 HTTP/1.0", server.Requests()[0].requestLine);
    // Three steps of 5000 bytes: the range 0 to 3, the last position 2.
    HWND dialog = progress.Window();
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

// Cancel, or the dialog gone with its owner, ends only the dialog: the
// download goes on to its end, reporting into nothing once the window is
// gone, and completes.
TEST_F(PatchDownloadThreadTest, DialogCancelledOrGoneAndTheDownloadGoesOn)
{
    for (bool destroyed : { false, true }) {
        SCOPED_TRACE(destroyed ? "dialog destroyed" : "Cancel pressed");
        DeleteFileA(updater.c_str());
        KernelHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL));
        const std::string body = BinaryBody(17000);
        // Held back until the dialog is gone, then in steps.
        ScriptedReply reply = ScriptedReply::Body(body).InPieces(6000, 200);
        reply.gate = gate.Get();
        server.Script(reply);
        const size_t requests = server.Requests().size();

        PatchProgressDialog progress;
        progress.Show(owner.Window());
        HWND dialog = progress.Window();
        auto* job = new CPatchDownloadThread(owner.Window(), kClient, server.Host(), server.Port());
        job->SetProgressWindow(dialog);
        ASSERT_EQ(1, job->Create());
        ASSERT_TRUE(server.WaitForRequests(requests + 1, kPatienceMs));
        if (destroyed) {
            progress.Close();
            EXPECT_FALSE(IsWindow(dialog));
        } else {
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            EXPECT_FALSE(IsWindowVisible(dialog));
        }

        SetEvent(gate.Get());
        MSG msg = {};
        ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
        EXPECT_EQ(266u, msg.wParam);
        EXPECT_EQ(1, msg.lParam);
        EXPECT_EQ(1, job->HasDownloaded());
        std::string written;
        ASSERT_TRUE(ReadFileBytes(updater, &written));
        EXPECT_TRUE(written == body) << written.size() << " bytes written";
        // Let go at once: the job's thread may still be on its way out.
        WorkerJob::Dispose(job);
    }
}
