// The kind of the default mail client named under HKEY_LOCAL_MACHINE
// "Software\Clients\Mail": the mail page offers Outlook automation only
// when it is Outlook.
#pragma once

enum { kNoMailClient = 0, kOutlook = 1, kOutlookExpress = 2, kOtherMailClient = 3 };

// kNoMailClient without the key, its default value or with an empty value;
// otherwise the kind of the name, compared without case.
int DetectMailClient();
