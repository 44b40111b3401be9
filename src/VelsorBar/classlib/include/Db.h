// CDb: writes and reads a collection file (".vlx"): the Homepage collection,
// each Visual Index category and each saved search. Callers make a fresh
// object for every Save and every Load.
//
// The file is a byte stream of two kinds of field. A text field is the
// text's length in decimal digits, a zero byte, the text and a zero byte; the
// empty text is written as the one blank " " (length 1), so it reads back as
// one blank. A count field is the number in decimal digits and a zero byte.
// In order: format version "101", program version, the path the file was
// written to, engine name, collection URL, search title; then, only when the
// list holds items, their count and per item numTitle, headerTitle, link,
// URL and description. Files of version 100 have no engine name, collection
// URL or item URL.
#pragma once

#include "CString.h"
#include "ObjectsList.h"
#include "VelsorApi.h"

class VELSOR_API CDb {
public:
    explicit CDb(const char* programVersion);
    CDb(const CDb& other);
    CDb& operator=(const CDb& other);
    ~CDb();

    // Writes the list to path; 1 when written. The descriptions of the items
    // get their quotes blanked. The previous file stays whole until the new
    // one is complete.
    int Save(const char* path, CObjectsList& list, const char* engineName, const char* collectionURL);
    // Appends the file's items to the list and sets its search title; 1 when
    // the file could be opened, also when it ends early.
    int Load(const char* path, CObjectsList& list, CString& engineName, CString& collectionURL);

    // Save and Load without telling the user anything, for callers that
    // hold a lock and report afterwards. Write leaves the list as the file
    // gives it back (an empty text as one blank), so that what is shown
    // after it is the file's own. Read tells a missing file (which may be
    // created afresh) from one that exists but cannot be read now (which
    // must not be written over).
    enum { kFileRead = 1, kFileMissing = 0, kFileUnreadable = -1 };
    int Write(const char* path, CObjectsList& list, const char* engineName, const char* collectionURL);
    int Read(const char* path, CObjectsList& list, CString& engineName, CString& collectionURL);

    // The path stored in the file after Load, the path given to Save.
    char* GetDbName();
    int IsValidName();

private:
    CString m_formatVersion;
    CString m_programVersion;
    CString m_filePath;
    int m_version;
};
