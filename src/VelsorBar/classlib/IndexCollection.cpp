#include "IndexCollection.h"

#include <string>

#include "Messages.h"
#include "kit/WholeFile.h"

namespace {

// Longest category name read from one line of "index.txt"; a longer line
// gives several names.
const int kMaxLine = 498;
// The program version that collection files are read for.
const int kProgramVersionMessage = 5;

// The names of the text: each line up to its line feed, or kMaxLine
// characters of it, whichever comes first; a line of exactly kMaxLine
// characters also takes its line feed. May throw std::bad_alloc.
void AddNames(const std::string& text, CStringArray& names)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && end - start < kMaxLine && text[end] != '\n')
            ++end;
        names.Add(std::string(text, start, end - start).c_str());
        if (end < text.size() && text[end] == '\n')
            ++end;
        start = end;
    }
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
    // Read whole, so that a bar reading the Index never keeps another from
    // writing it.
    try {
        std::string text;
        if (ReadWholeText(path.GetBuffer(0), text) != FileRead::kRead)
            return;
        AddNames(text, m_names);
    } catch (...) {
        return;
    }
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
