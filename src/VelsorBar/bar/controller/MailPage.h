// The page of one mail: "mail.html" in a folder of its own below "mail\" of
// the installation folder, so that no other mail, of this bar or another,
// writes or deletes it, while the attachment still shows as "mail.html".
// The page and its folder go with the object: a mail keeps it until the
// mail is done.
#pragma once

#include "CString.h"

class MailPage {
public:
    MailPage() = default;
    ~MailPage();
    MailPage(const MailPage&) = delete;
    MailPage& operator=(const MailPage&) = delete;

    // A new empty folder for the page: false when none could be made (or
    // the installation folder is unknown). The pages that processes which
    // ended left behind go first.
    bool MakeFolder();
    // The page's full path; its path below the installation folder, as the
    // mail module takes it beside that folder.
    const CString& Path() const { return m_path; }
    const CString& NameInInstallation() const { return m_name; }

private:
    CString m_folder;
    CString m_path;
    CString m_name;
};
