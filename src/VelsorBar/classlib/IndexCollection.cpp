#include "IndexCollection.h"

#include <stdio.h>

#include "Messages.h"
#include "kit/UniqueHandle.h"

namespace {

// Longest category name read from one line of "index.txt"; a longer line
// gives several names.
const int kMaxLine = 498;
// The program version that collection files are read for.
const int kProgramVersionMessage = 5;

// Reads the next name: the characters up to the line feed (which is
// consumed), the end of the file, or kMaxLine characters, whichever comes
// first. A line of exactly kMaxLine characters also consumes its line feed.
// False at the end of the file with nothing read.
bool ReadName(FILE* file, CString& name)
{
    char buffer[kMaxLine + 1];
    int length = 0;
    int c = EOF;
    while (length < kMaxLine && (c = fgetc(file)) != EOF && c != '\n')
        buffer[length++] = static_cast<char>(c);
    if (length == kMaxLine) {
        const int next = fgetc(file);
        if (next != '\n' && next != EOF)
            ungetc(next, file);
    }
    buffer[length] = 0;
    name = buffer;
    return length > 0 || c == '\n';
}

const char* ProgramVersion()
{
    CMessages* messages = CMessages::Instance(NULL);
    return messages ? messages->GetMessageA(kProgramVersionMessage) : NULL;
}

}  // namespace

CIndexCollection::CIndexCollection(const char* indexFolder)
    : CParseCollection("Index", eIndex), m_folder(indexFolder), m_currentIndex(-1)
{
    Init();
}

CIndexCollection::CIndexCollection(const CIndexCollection& other)
    : CParseCollection(other), m_names(other.m_names), m_folder(other.m_folder),
      m_currentFile(other.m_currentFile), m_currentIndex(other.m_currentIndex)
{
}

CIndexCollection::~CIndexCollection()
{
}

CIndexCollection& CIndexCollection::operator=(const CIndexCollection& other)
{
    if (this == &other)
        return *this;
    CParseCollection::operator=(other);
    m_names = other.m_names;
    m_folder = other.m_folder;
    m_currentFile = other.m_currentFile;
    m_currentIndex = other.m_currentIndex;
    return *this;
}

void CIndexCollection::Init()
{
    m_names.Reset();
    // Without a folder there is no Index: a bare "index.txt" would be the
    // working folder's.
    if (m_folder.IsEmpty())
        return;
    CString path;
    path.Format("%sindex.txt", m_folder.GetBuffer(0));
    StdFile file(fopen(path.GetBuffer(0), "rt"));
    if (!file)
        return;
    CString name;
    while (ReadName(file.Get(), name))
        m_names.Add(name);
    SetCurrentIndex(0);
}

void CIndexCollection::SetCurrentIndex(int index)
{
    const char* name = GetStr(index);
    if (!name)
        return;
    m_currentIndex = index;
    m_currentFile.Format("%s%s.vlx", m_folder.GetBuffer(0), name);
    Load(m_currentFile.GetBuffer(0), ProgramVersion());
}

const char* CIndexCollection::GetStr(int index)
{
    if (index < 0 || index >= m_names.GetCount())
        return NULL;
    return m_names[index].GetBuffer(0);
}

int CIndexCollection::GetSize()
{
    return m_names.GetCount();
}

int CIndexCollection::GetCurrentIdx()
{
    return m_currentIndex;
}

const char* CIndexCollection::GetCurrentIndexFile()
{
    return m_currentFile.GetBuffer(0);
}
