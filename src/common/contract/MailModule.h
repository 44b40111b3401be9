// The mail module's exports, looked up by name in "Postrel.dll". Each takes
// three ANSI texts and answers 1 when the mail client showed the mail, else 0.
#pragma once

// fnMAPISendMail (folder, fileName, subject): folder + fileName attached.
// SendMAPItextMail (folder, noteText, subject): the folder only locates
// "mapi32.dll".
// OutlookSendMail (htmlPath, name, subject): the HTML file as the body; name
// is not used.
typedef int (*MailExport)(const char* first, const char* second, const char* subject);

inline constexpr char kMailModuleName[] = "Postrel.dll";
inline constexpr char kSendFileMailExport[] = "fnMAPISendMail";
inline constexpr char kSendTextMailExport[] = "SendMAPItextMail";
inline constexpr char kOutlookMailExport[] = "OutlookSendMail";
