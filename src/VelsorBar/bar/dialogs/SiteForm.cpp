/*
 * Carries a site's address, name and description between the dialog's fields and its caller.
 * SetValues seeds the fields, Fill shows them, Accept reads them back and checks the address, and
 * CopyTo hands them out.
 */
#include "dialogs/SiteForm.h"

#include <string.h>

#include "res/DialogIds.h"
#include "dialogs/DialogControls.h"
#include "dialogs/Prompts.h"

namespace {

const int kMustEnterUrl = 21;
const char kSchemeCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

}  // namespace

int IsValidSiteAddress(const char* text)
{
    if (!text || strlen(text) < 7)
        return 0;
    return strcmp(text, "http://") != 0 && strcmp(text, "http://www.") != 0;
}

CString NormalizeSiteAddress(const char* text)
{
    size_t scheme = strspn(text, kSchemeCharacters);
    if (scheme > 0 && text[scheme] == ':')
        return CString(text);
    CString address;
    address.Format("http://%s", text);
    return address;
}

void SiteForm::SetValues(const char* newAddress, const char* newName, const char* newDescription)
{
    if (newAddress)
        address = newAddress;
    if (newName)
        name = newName;
    if (newDescription)
        description = newDescription;
}

void SiteForm::Fill(HWND dialog) const
{
    SetDlgItemTextA(dialog, IDC_SITE_URL, address.Text());
    SetDlgItemTextA(dialog, IDC_SITE_NAME, name.Text());
    SetDlgItemTextA(dialog, IDC_SITE_DESCRIPTION, description.Text());
}

bool SiteForm::Accept(HWND dialog, bool normalize)
{
    // All three fields are stored even when the address is refused, so the form keeps what the
    // user typed.
    address = ControlText(dialog, IDC_SITE_URL);
    if (normalize)
        address = NormalizeSiteAddress(address.Text());
    name = ControlText(dialog, IDC_SITE_NAME);
    description = ControlText(dialog, IDC_SITE_DESCRIPTION);
    if (IsValidSiteAddress(address.Text()))
        return true;
    ShowNotice(dialog, kMustEnterUrl);
    // The focus goes back to the address field so the user can correct it.
    FocusControl(dialog, IDC_SITE_URL);
    return false;
}

void SiteForm::CopyTo(CString& link, CString& headerTitle, CString& descriptionOut) const
{
    link = address;
    headerTitle = name;
    descriptionOut = description;
}
