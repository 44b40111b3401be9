#include "Db.h"

#include <windows.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "Messages.h"
#include "ObjectURL.h"
#include "Settings.h"
#include "kit/WholeFile.h"

namespace {

// The layout this class writes.
const char kFormatVersion[] = "101";
const int kFormatNumber = 101;

enum { kMsgFileMissing = 17, kMsgErrorCaption = 8, kMsgCannotSave = 76, kMsgFileUnreadable = 110 };

// Reads the fields of a collection file from memory. Once a read fails, or
// the end of the file is met, every later read fails too; nothing is read
// beyond the end.
class FieldReader {
public:
    FieldReader(const char* data, size_t size) : m_p(data), m_end(data + size), m_good(true) {}

    bool Good() const { return m_good; }

    // A count field: the number and its zero byte.
    bool ReadCount(long* count)
    {
        if (!ReadNumber(count))
            return false;
        SkipSeparator();
        return true;
    }

    // A text field. A length that is negative or runs past the end of the
    // file ends the reading.
    bool ReadText(CString& out)
    {
        long length = 0;
        if (!ReadNumber(&length))
            return false;
        if (length < 0 || m_p == m_end || length > m_end - m_p - 1) {
            m_good = false;
            return false;
        }
        ++m_p;
        out = std::string(m_p, length).c_str();
        m_p += length;
        SkipSeparator();
        return true;
    }

private:
    bool ReadNumber(long* number)
    {
        if (!m_good)
            return false;
        while (m_p < m_end && (*m_p == ' ' || (*m_p >= '\t' && *m_p <= '\r')))
            ++m_p;
        bool negative = m_p < m_end && *m_p == '-';
        if (m_p < m_end && (*m_p == '-' || *m_p == '+'))
            ++m_p;
        if (m_p == m_end || *m_p < '0' || *m_p > '9') {
            m_good = false;
            return false;
        }
        long long value = 0;
        for (; m_p < m_end && *m_p >= '0' && *m_p <= '9'; ++m_p) {
            value = value * 10 + (*m_p - '0');
            if (value > INT_MAX) {
                m_good = false;
                return false;
            }
        }
        *number = static_cast<long>(negative ? -value : value);
        return true;
    }

    // The zero byte after a field; a file ending here ends the reading.
    void SkipSeparator()
    {
        if (m_p == m_end)
            m_good = false;
        else
            ++m_p;
    }

    const char* m_p;
    const char* m_end;
    bool m_good;
};

// What a text field holds for a text: a text shorter than one character is
// written as one blank, and so reads back.
const char* StoredText(const char* text)
{
    return text != NULL && *text != '\0' ? text : " ";
}

void AppendText(std::string& out, const char* text)
{
    text = StoredText(text);
    const size_t length = strlen(text);
    out += std::to_string(length);
    out += '\0';
    out.append(text, length);
    out += '\0';
}

// The text set to what its field in the file holds.
void TakeStoredText(CObjectURL& item, const CString& text, void (CObjectURL::*set)(const CString&))
{
    const char* stored = StoredText(text.Text());
    if (stored != text.Text())
        (item.*set)(CString(stored));
}

// The list as the file it was written to gives it back.
void TakeStoredForm(CObjectsList& list)
{
    const char* title = list.GetSearchTitle();
    if (StoredText(title) != title)
        list.SetSearchTitle(StoredText(title));
    for (CMemberURL* node = list.GetFirst(); node != NULL; node = list.GetNext(node)) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(node));
        if (item == NULL)
            continue;
        TakeStoredText(*item, item->GetNumTitle(), &CObjectURL::SetTitleNum);
        TakeStoredText(*item, item->GetHeaderTitle(), &CObjectURL::SetHeaderTitle);
        TakeStoredText(*item, item->GetLink(), &CObjectURL::SetLink);
        TakeStoredText(*item, item->GetURL(), &CObjectURL::SetURL);
        TakeStoredText(*item, item->GetDescription(), &CObjectURL::SetDescription);
    }
}

void AppendCount(std::string& out, int count)
{
    out += std::to_string(count);
    out += '\0';
}

// The item fields of the list: nothing for an empty list. The quotes of
// each description are blanked in the item itself.
void AppendItems(std::string& out, CObjectsList& list)
{
    int count = 0;
    for (CMemberURL* node = list.GetFirst(); node != NULL; node = list.GetNext(node))
        count += list.GetAt(node) != NULL;
    if (count == 0)
        return;
    AppendCount(out, count);
    for (CMemberURL* node = list.GetFirst(); node != NULL; node = list.GetNext(node)) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(node));
        if (item == NULL)
            continue;
        AppendText(out, item->GetNumTitleStr());
        AppendText(out, item->GetHeaderTitleStr());
        AppendText(out, item->GetLinkStr());
        AppendText(out, item->GetURLStr());
        AppendText(out, item->GetDescription().Text());
    }
}

HWND MessageOwner()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? CMessages::BoxOwner(settings->GetBarWindow()) : NULL;
}

const char* MessageText(int id)
{
    CMessages* messages = CMessages::Instance(NULL);
    const char* text = messages != NULL ? messages->GetMessageA(id) : NULL;
    return text != NULL ? text : "";
}

void ShowOpenFailure(const char* path, int outcome)
{
    CString text;
    text.Format("%s  -  %s", MessageText(outcome == CDb::kFileMissing ? kMsgFileMissing : kMsgFileUnreadable), path);
    MessageBoxA(MessageOwner(), text.GetBuffer(0), MessageText(kMsgErrorCaption), MB_OK);
}

// The items of the file, appended to the list. An item is added once its
// first field was read; what an item cut short could not read stays empty.
void ReadItems(FieldReader& reader, CObjectsList& list, int version)
{
    long count = 0;
    if (!reader.ReadCount(&count))
        return;
    for (long i = 0; i < count && reader.Good(); ++i) {
        CString numTitle;
        if (!reader.ReadText(numTitle))
            return;
        CObjectURL* item = CObjectURL::getNewObject();
        if (item == NULL)
            return;
        CString headerTitle, link, url, description;
        item->SetTitleNum(numTitle);
        if (reader.ReadText(headerTitle))
            item->SetHeaderTitle(headerTitle);
        if (reader.ReadText(link))
            item->SetLink(link);
        if (version <= 100)
            item->SetURL(link);
        else if (reader.ReadText(url))
            item->SetURL(url);
        if (reader.ReadText(description))
            item->SetDescription(description);
        list.AddTail(item);
    }
}

// Writes the file in the layout of this version, whatever version an
// earlier Load of the object met; false when it could not be written.
bool WriteCollection(const char* path, const char* programVersion, CObjectsList& list, const char* engineName,
                     const char* collectionURL)
{
    try {
        std::string bytes;
        AppendText(bytes, kFormatVersion);
        AppendText(bytes, programVersion);
        AppendText(bytes, path);
        AppendText(bytes, engineName);
        AppendText(bytes, collectionURL);
        AppendText(bytes, list.GetSearchTitle());
        AppendItems(bytes, list);
        return WriteReplacing(path, bytes.data(), static_cast<DWORD>(bytes.size()));
    } catch (...) {
        return false;
    }
}

}  // namespace

CDb::CDb(const char* programVersion) : m_version(kFormatNumber)
{
    m_formatVersion = kFormatVersion;
    m_programVersion = programVersion;
}

CDb::CDb(const CDb& other) : m_version(kFormatNumber)
{
    *this = other;
}

CDb& CDb::operator=(const CDb& other)
{
    m_formatVersion = other.m_formatVersion;
    m_programVersion = other.m_programVersion;
    m_filePath = other.m_filePath;
    m_version = other.m_version;
    return *this;
}

CDb::~CDb()
{
}

int CDb::Save(const char* path, CObjectsList& list, const char* engineName, const char* collectionURL)
{
    if (path == NULL || *path == '\0') {
        m_filePath = "";
        return 0;
    }
    m_filePath = path;
    if (WriteCollection(path, m_programVersion.Text(), list, engineName, collectionURL))
        return 1;
    CMessages* messages = CMessages::Instance(NULL);
    if (messages != NULL)
        messages->MsgBox(MessageOwner(), kMsgCannotSave, kMsgErrorCaption, MB_OK);
    return 0;
}

int CDb::Write(const char* path, CObjectsList& list, const char* engineName, const char* collectionURL)
{
    m_filePath = path;
    if (m_filePath.IsEmpty() || !WriteCollection(path, m_programVersion.Text(), list, engineName, collectionURL))
        return 0;
    TakeStoredForm(list);
    return 1;
}

int CDb::Load(const char* path, CObjectsList& list, CString& engineName, CString& collectionURL)
{
    const int outcome = Read(path, list, engineName, collectionURL);
    if (outcome == kFileRead)
        return 1;
    if (path != NULL && *path != '\0')
        ShowOpenFailure(path, outcome);
    return 0;
}

int CDb::Read(const char* path, CObjectsList& list, CString& engineName, CString& collectionURL)
{
    try {
        m_filePath = path;
        if (m_filePath.IsEmpty())
            return kFileMissing;
        std::string bytes;
        const FileRead read = ReadWholeFile(path, bytes);
        if (read != FileRead::kRead)
            return read == FileRead::kMissing ? kFileMissing : kFileUnreadable;
        FieldReader reader(bytes.data(), bytes.size());
        engineName = "";
        collectionURL = "";
        CString text;
        if (reader.ReadText(text))
            m_formatVersion = text;
        m_version = atoi(m_formatVersion.GetBuffer(0));
        if (reader.ReadText(text))
            m_programVersion = text;
        if (reader.ReadText(text))
            m_filePath = text;
        if (m_version >= kFormatNumber) {
            reader.ReadText(engineName);
            reader.ReadText(collectionURL);
        }
        if (reader.ReadText(text))
            list.SetSearchTitle(text.GetBuffer(0));
        ReadItems(reader, list, m_version);
        return kFileRead;
    } catch (...) {
        return kFileUnreadable;
    }
}

char* CDb::GetDbName()
{
    return m_filePath.GetBuffer(0);
}

int CDb::IsValidName()
{
    return m_filePath.IsEmpty() ? 0 : 1;
}
