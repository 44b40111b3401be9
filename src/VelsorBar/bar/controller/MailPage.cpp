#include "controller/MailPage.h"

#include <windows.h>

#include "controller/Installation.h"

namespace {

const char kPagesFolder[] = "mail";
const char kPageName[] = "mail.html";
// Folders tried before giving up: names left by a process that ended
// without removing its pages are passed over.
constexpr int kFolderAttempts = 64;

// Numbers the pages of this process.
LONG g_pageCount = 0;

}  // namespace

MailPage::~MailPage()
{
    if (m_folder.IsEmpty())
        return;
    DeleteFileA(m_path.Text());
    RemoveDirectoryA(m_folder.Text());
}

bool MailPage::MakeFolder()
{
    const CString pages = Installation::File(kPagesFolder);
    if (pages.IsEmpty())
        return false;
    CreateDirectoryA(pages.Text(), NULL);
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
