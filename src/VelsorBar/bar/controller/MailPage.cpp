#include "controller/MailPage.h"

#include <windows.h>

#include <stdlib.h>

#include "controller/Installation.h"
#include "kit/UniqueHandle.h"

namespace {

const char kPagesFolder[] = "mail";
const char kPageName[] = "mail.html";
// Folders tried before giving up: names left by a process that ended
// without removing its pages are passed over.
constexpr int kFolderAttempts = 64;

// A minute, in the 100-nanosecond units of file times.
constexpr ULONGLONG kTakenOverMargin = 60ULL * 10000000;

// Numbers the pages of this process.
LONG g_pageCount = 0;

void RemovePageFolder(const CString& folder, const CString& page)
{
    DeleteFileA(page.Text());
    RemoveDirectoryA(folder.Text());
}

// The process whose page a folder holds: its name is "<process id>-<page
// number>", as MakeFolder writes it.
bool ProcessOfFolder(const char* name, DWORD* process)
{
    if (*name < '0' || *name > '9')
        return false;
    char* end = NULL;
    const unsigned long id = strtoul(name, &end, 10);
    if (*end != '-' || end[1] == '\0')
        return false;
    for (const char* digit = end + 1; *digit; ++digit) {
        if (*digit < '0' || *digit > '9')
            return false;
    }
    *process = id;
    return true;
}

ULONGLONG TimeValue(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Whether the process that wrote the folder has ended: no process has its
// number, or the one that has it ended, or started after the folder was
// last written (it took the number over). Some file systems keep times to
// two seconds only, so a folder counts as older than its process only by a
// clear margin. A process this one may not look at still runs.
bool WriterEnded(DWORD process, const FILETIME& written)
{
    KernelHandle handle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, process));
    if (!handle)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    if (WaitForSingleObject(handle.Get(), 0) != WAIT_TIMEOUT)
        return true;
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(handle.Get(), &created, &exited, &kernel, &user))
        return false;
    return TimeValue(written) + kTakenOverMargin < TimeValue(created);
}

// A browser that ends while a compose window is open leaves that mail's
// page, which holds the item's title and addresses: the next page made
// removes the pages of processes that ended, with their folders.
void RemovePagesOfEndedProcesses(const CString& pages)
{
    CString pattern;
    pattern.Format("%s\\*", pages.Text());
    WIN32_FIND_DATAA found;
    FindHandle find(FindFirstFileA(pattern.Text(), &found));
    if (!find)
        return;
    do {
        DWORD process = 0;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !ProcessOfFolder(found.cFileName, &process) ||
            !WriterEnded(process, found.ftLastWriteTime))
            continue;
        CString folder, page;
        folder.Format("%s\\%s", pages.Text(), found.cFileName);
        page.Format("%s\\%s", folder.Text(), kPageName);
        RemovePageFolder(folder, page);
    } while (FindNextFileA(find.Get(), &found));
}

}  // namespace

MailPage::~MailPage()
{
    if (m_folder.IsEmpty())
        return;
    RemovePageFolder(m_folder, m_path);
}

bool MailPage::MakeFolder()
{
    const CString pages = Installation::File(kPagesFolder);
    if (pages.IsEmpty())
        return false;
    CreateDirectoryA(pages.Text(), NULL);
    RemovePagesOfEndedProcesses(pages);
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        CString relative;
        relative.Format("%s\\%lu-%ld", kPagesFolder, GetCurrentProcessId(), InterlockedIncrement(&g_pageCount));
        const CString folder = Installation::File(relative.Text());
        if (!CreateDirectoryA(folder.Text(), NULL))
            continue;
        m_folder = folder;
        m_name.Format("%s\\%s", relative.Text(), kPageName);
        m_path = Installation::File(m_name.Text());
        return true;
    }
    return false;
}
