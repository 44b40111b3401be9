#include "EngineList.h"

#include <windows.h>
#include <errno.h>
#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "DebugBox.h"
#include "ParseQuery.h"
#include "Settings.h"

namespace {

const int kListCapacity = 10;
// The file comes from disk or from a download: a count beyond this is not
// an engine list.
const int kMaxEngines = 4096;
// Lines of "engines.cfg" hold at most 498 characters, line feed included.
const int kLineSize = 499;
const size_t kMaxRecordText = kLineSize - 2;
// Lines of "engines.lst" hold at most 98 characters.
const int kSelectionLineSize = 99;
const unsigned char kEngineFileKey = 0xB5;
const char kSelectionFile[] = "engines.lst";
const char kTooManyEngines[] = "33- Problem - number of search engines more than allowd!";
const char kWarningCaption[] = "Velsor Warning";
const char kTooManyArguments[] = "12 - Number of  arguments is too high";

// What a load finds wrong with an engine file.
enum FileProblem { kMoreRecordsThanAnnounced = 1, kRecordTooLong = 2 };

// The mark of the file whose problems were told last: a file read again as
// it was is not told about again, whatever list reads it.
volatile LONG64 g_toldFile = 0;

// Closes the file however the reading ends.
class TextFile {
public:
    TextFile(const char* path, const char* mode) : m_file(fopen(path, mode)) {}
    ~TextFile() { Close(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    FILE* Get() const { return m_file; }
    // 0 when anything written could not reach the disk.
    int Close()
    {
        if (!m_file)
            return 0;
        int failed = ferror(m_file);
        failed |= fclose(m_file);
        m_file = 0;
        return !failed;
    }

private:
    FILE* m_file;
};

// The scrambler works both ways: each byte up to the terminator is XORed
// with the key.
void Scramble(char* text)
{
    if (!text)
        return;
    size_t length = strlen(text);
    for (size_t i = 0; i < length; ++i)
        text[i] = (char)(text[i] ^ kEngineFileKey);
}

void CutAtLineFeed(char* line)
{
    char* feed = strchr(line, '\n');
    if (feed)
        *feed = 0;
}

// Leading digits of the count line; 0 for anything unusable.
int ReadCount(const char* line)
{
    errno = 0;
    long count = strtol(line, 0, 10);
    if (errno || count <= 0 || count > kMaxEngines)
        return 0;
    return (int)count;
}

bool StartsWithOne(const char* value)
{
    return value && value[0] == '1';
}

bool IsSet(const char* text)
{
    return text && *text;
}

// The text fields of a record, in the order the writer emits them.
struct TextKey {
    const char* key;
    void (CEngineData::*set)(const char*);
    const char* (CEngineData::*get)() const;
    bool blanksAsPlus;
};

const TextKey kTextKeys[] = {
    { "url", &CEngineData::SetURL, &CEngineData::GetURL, false },
    { "q", &CEngineData::SetTitleQuery, &CEngineData::TitleQuery, false },
    { "name", &CEngineData::SetEngineName, &CEngineData::EngineName, false },
    { "ele", &CEngineData::SetElem, &CEngineData::GetElem, false },
    { "sec", &CEngineData::SetSec, &CEngineData::GetSec, false },
    { "nxt", &CEngineData::SetNext, &CEngineData::GetNext, true },
    { "prv", &CEngineData::SetPrev, &CEngineData::GetPrev, true },
    { "fnc", &CEngineData::SetFunc, &CEngineData::GetFunc, false },
    { "href", &CEngineData::SetHref, &CEngineData::GetHref, false },
    { "ig", &CEngineData::SetIgnor, &CEngineData::GetIgnor, false },
    { "elemLink", &CEngineData::SetElemLink, &CEngineData::GetElemLink, false },
    { "elemTitle", &CEngineData::SetElemTitle, &CEngineData::GetElemTitle, false },
    { "arg", &CEngineData::SetArgName, &CEngineData::ArgName, false },
    { "argValue", &CEngineData::SetArgValue, &CEngineData::ArgValue, false },
};

// A record of more arguments than a query keeps is read as far as it goes;
// false tells the caller, who reports it afterwards.
bool ReadRecord(const char* text, CEngineData& record)
{
    CParseQuery query(text, 0, ' ');
    for (const TextKey& key : kTextKeys)
        (record.*key.set)(query.getArg(key.key));
    record.SetRootURL(query.getArg("rtURL"));
    record.SetRoot(StartsWithOne(query.getArg("root")));
    record.SetMainElemDescription(StartsWithOne(query.getArg("mainDesc")));
    const char* active = query.getArg("actv");
    record.SetActive(!active || StartsWithOne(active));
    return !query.Truncated();
}

// A value reads back unchanged only when the reader's decoding leaves it
// alone and no blank splits it.
bool ReadsBackIntact(const char* value, bool blanksAllowed)
{
    for (const char* p = value; *p; ++p) {
        if (*p == '+' || (*p == ' ' && !blanksAllowed))
            return false;
        if (*p == '%' && CParseQuery::HexDigit(p[1]) >= 0 && CParseQuery::HexDigit(p[2]) >= 0)
            return false;
    }
    return true;
}

bool AppendPair(std::string& record, const char* key, const char* value, bool blanksAsPlus)
{
    if (!ReadsBackIntact(value, blanksAsPlus))
        return false;
    std::string written = value;
    if (blanksAsPlus) {
        for (char& c : written)
            if (c == ' ')
                c = '+';
    }
    record += key;
    record += '=';
    record += written;
    record += ' ';
    return true;
}

void AppendFlag(std::string& record, const char* key, int flag)
{
    record += key;
    record += flag ? "=1 " : "=0 ";
}

// Every record starts with a blank, with or without a URL: the reader
// skips the first character.
bool BuildRecordText(const CEngineData& record, std::string& text)
{
    text = " ";
    for (const TextKey& key : kTextKeys) {
        const char* value = (record.*key.get)();
        if (IsSet(value) && !AppendPair(text, key.key, value, key.blanksAsPlus))
            return false;
    }
    AppendFlag(text, "root", record.GetRoot());
    if (record.GetRoot() && !AppendPair(text, "rtURL", record.GetRootURL(), false))
        return false;
    AppendFlag(text, "mainDesc", record.GetMainElemDescription());
    AppendFlag(text, "actv", record.Active());
    text += " d=d ";
    return true;
}

// The line must fit the reader's buffer, and its scrambled bytes must hold
// no zero, line break or end-of-file byte, which text mode would not keep.
bool FitsEngineLine(const std::string& text)
{
    if (text.size() > kMaxRecordText)
        return false;
    for (char c : text) {
        unsigned char scrambled = (unsigned char)c ^ kEngineFileKey;
        if (scrambled == 0 || scrambled == '\n' || scrambled == '\r' || scrambled == 0x1A)
            return false;
    }
    return true;
}

bool EqualsNoCase(const char* a, const char* b)
{
    return a && b && _stricmp(a, b) == 0;
}

void AddToMark(unsigned long long& mark, const void* bytes, size_t size)
{
    const unsigned char* byte = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        mark ^= byte[i];
        mark *= 1099511628211ULL;
    }
}

// The file at path as it is now: its path, size and time of its last write;
// never 0, which marks no file.
unsigned long long FileMark(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    memset(&data, 0, sizeof data);
    GetFileAttributesExA(path, GetFileExInfoStandard, &data);
    unsigned long long mark = 14695981039346656037ULL;
    AddToMark(mark, path, strlen(path));
    AddToMark(mark, &data.ftLastWriteTime, sizeof data.ftLastWriteTime);
    AddToMark(mark, &data.nFileSizeHigh, sizeof data.nFileSizeHigh);
    AddToMark(mark, &data.nFileSizeLow, sizeof data.nFileSizeLow);
    return mark ? mark : 1;
}

}  // namespace

CEngineList::CEngineList()
    : m_count(0), m_records(0), m_active(kListCapacity), m_user(kListCapacity), m_menu(kListCapacity), m_current(0),
      m_fileProblems(0), m_problemFile(0)
{
}

CEngineList::CEngineList(const CEngineList& other)
    : m_count(0), m_records(0), m_active(kListCapacity), m_user(kListCapacity), m_menu(kListCapacity), m_current(0),
      m_fileProblems(0), m_problemFile(0)
{
    CopyFrom(other);
}

CEngineList& CEngineList::operator=(const CEngineList& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CEngineList::~CEngineList()
{
    delete[] m_records;
}

// A copy that cannot be completed leaves this list empty.
void CEngineList::CopyFrom(const CEngineList& other)
{
    Release();
    m_fileProblems = other.m_fileProblems;
    m_problemFile = other.m_problemFile;
    if (other.m_count <= 0) {
        m_current = other.m_current;
        return;
    }
    m_records = new (std::nothrow) CEngineData[other.m_count + 1];
    if (!m_records)
        return;
    for (int i = 0; i < other.m_count; ++i)
        m_records[i] = other.m_records[i];
    m_count = other.m_count;
    m_active = other.m_active;
    m_user = other.m_user;
    m_menu = other.m_menu;
    m_current = other.m_current;
}

void CEngineList::Release()
{
    delete[] m_records;
    m_records = 0;
    m_count = 0;
    m_active.Reset(kListCapacity);
    m_user.Reset(kListCapacity);
    m_menu.Reset(kListCapacity);
    m_current = 0;
}

int CEngineList::Load(const char* path)
{
    const int loaded = LoadUntold(path);
    TellFileProblems();
    return loaded;
}

int CEngineList::LoadUntold(const char* path)
{
    Release();
    m_fileProblems = 0;
    if (!path)
        return 0;
    const int loaded = LoadFile(path);
    if (m_fileProblems)
        m_problemFile = FileMark(path);
    if (loaded)
        return 1;
    Release();
    return 0;
}

void CEngineList::TellFileProblems()
{
    const int problems = m_fileProblems;
    m_fileProblems = 0;
    if (!problems || InterlockedExchange64(&g_toldFile, (LONG64)m_problemFile) == (LONG64)m_problemFile)
        return;
    if (problems & kRecordTooLong)
        ShowDebugError(kTooManyArguments);
    if (problems & kMoreRecordsThanAnnounced)
        MessageBoxA(NULL, kTooManyEngines, kWarningCaption, MB_ICONWARNING);
}

int CEngineList::LoadFile(const char* path)
{
    TextFile file(path, "rt");
    if (!file.Get())
        return 0;
    char line[kLineSize];
    if (!fgets(line, sizeof(line), file.Get()))
        return 0;
    int announced = ReadCount(line);
    if (announced <= 0)
        return 0;
    m_records = new (std::nothrow) CEngineData[announced + 1];
    if (!m_records)
        return 0;
    while (fgets(line, sizeof(line), file.Get())) {
        if (m_count >= announced) {
            m_fileProblems |= kMoreRecordsThanAnnounced;
            break;
        }
        CutAtLineFeed(line);
        Scramble(line);
        if (strlen(line) < 2)
            break;
        if (!ReadRecord(line, m_records[m_count]))
            m_fileProblems |= kRecordTooLong;
        ++m_count;
    }
    file.Close();
    if (m_count == 0)
        return 0;
    GetAllEnginesList();
    return 1;
}

int CEngineList::Save(const char* path) const
{
    if (m_count <= 0 || !path)
        return 0;
    try {
        return SaveFile(path);
    } catch (...) {
        return 0;
    }
}

// Every record is checked before anything is written; the file is written
// beside its destination and moved into place only once complete.
int CEngineList::SaveFile(const char* path) const
{
    std::string content = std::to_string(m_count) + "\n";
    std::string text;
    for (int i = 0; i < m_count; ++i) {
        if (!BuildRecordText(m_records[i], text) || !FitsEngineLine(text))
            return 0;
        Scramble(&text[0]);
        content += text;
        content += '\n';
    }
    std::string temporary = std::string(path) + ".tmp";
    TextFile file(temporary.c_str(), "wt");
    if (!file.Get())
        return 0;
    size_t written = fwrite(content.data(), 1, content.size(), file.Get());
    bool complete = file.Close() && written == content.size();
    if (complete && MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    DeleteFileA(temporary.c_str());
    return 0;
}

int CEngineList::InList(const char* pageURL, int& index) const
{
    index = 0;
    if (!pageURL)
        return 0;
    for (int i = 0; i < m_count; ++i) {
        const CEngineData& record = m_records[i];
        if (!IsSet(record.GetURL()) || !strstr(pageURL, record.GetURL()))
            continue;
        if (!record.Active())
            return 0;
        if (!IsSet(record.ArgName())) {
            index = i;
            return 1;
        }
        CParseQuery query(pageURL, '?', '&');
        const char* value = query.getArg(record.ArgName());
        if (value && (!IsSet(record.ArgValue()) || EqualsNoCase(value, record.ArgValue()))) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int CEngineList::GetData(int index, CEngineData& data) const
{
    if (!Holds(index))
        return 0;
    data = m_records[index];
    return 1;
}

int CEngineList::SetData(int index, const CEngineData& data)
{
    if (!Holds(index))
        return 0;
    m_records[index] = data;
    return 1;
}

const char* CEngineList::EngineURL(const CDataList& list, int position) const
{
    if (position < 0 || position >= list.GetCount())
        return "";
    int index = list.GetValue(position);
    return Holds(index) ? m_records[index].GetRootURL() : "";
}

int CEngineList::GetAllEnginesList()
{
    CSettings* settings = CSettings::Instance();
    if (!settings)
        return 0;
    return GetAllEnginesList(settings->GetSysPath(), settings->GetEngine());
}

int CEngineList::GetAllEnginesList(const char* folder, const char* currentEngine)
{
    if (m_count <= 0)
        return 0;
    try {
        return BuildLists(folder, currentEngine);
    } catch (...) {
        return 0;
    }
}

int CEngineList::BuildLists(const char* folder, const char* currentEngine)
{
    m_active.Reset(m_count);
    m_user.Reset(m_count);
    m_menu.Reset(m_count);
    m_current = 0;
    for (int i = 0; i < m_count; ++i) {
        if (m_records[i].GetRoot() && m_records[i].Active())
            m_active.Inset(m_records[i].EngineName(), i);
    }
    std::string path = std::string(folder ? folder : "") + kSelectionFile;
    TextFile file(path.c_str(), "rt");
    if (!file.Get())
        return 0;
    char line[kSelectionLineSize];
    while (fgets(line, sizeof(line), file.Get())) {
        CutAtLineFeed(line);
        SelectEngine(line, currentEngine);
    }
    return 1;
}

// Every active engine of that name goes to the user and menu lists; the
// settings' engine becomes the current menu entry.
void CEngineList::SelectEngine(const char* name, const char* currentEngine)
{
    for (int i = 0; i < m_active.GetCount(); ++i) {
        if (!EqualsNoCase(m_active.GetString(i), name))
            continue;
        int position = m_menu.GetCount();
        m_user.Inset(m_active.GetString(i), m_active.GetValue(i));
        m_menu.Inset(m_active.GetString(i), m_active.GetValue(i));
        if (m_menu.GetCount() > position && EqualsNoCase(name, currentEngine))
            m_current = position;
    }
}
