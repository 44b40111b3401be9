// The site form shared by the edit and add-to-index dialogs: a site's
// address, name and description, and the rule an address must pass.
#pragma once

#include <windows.h>

#include "CString.h"

// 1 when text has at least 7 characters and is neither "http://" nor
// "http://www." (compared byte for byte); 0 otherwise, also for NULL.
int IsValidSiteAddress(const char* text);

// The address as the edit dialog stores it: a text that starts with a
// scheme (letters or digits followed by ':') stays as typed, anything else
// gains "http://" in front.
CString NormalizeSiteAddress(const char* text);

struct SiteForm {
    CString address = "http://www.";
    CString name;
    CString description;

    // Each value given (not NULL) replaces the field's initial value.
    void SetValues(const char* address, const char* name, const char* description);
    // Puts the values into the dialog's fields.
    void Fill(HWND dialog) const;
    // Reads the fields, the address normalised when asked. An address that
    // fails the rule is reported ("You must enter a URL") and gets the focus
    // back: false.
    bool Accept(HWND dialog, bool normalize);
    void CopyTo(CString& link, CString& headerTitle, CString& descriptionOut) const;
};
