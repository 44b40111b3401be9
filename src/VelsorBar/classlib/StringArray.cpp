#include "StringArray.h"

#include <mbstring.h>
#include <string.h>

#include <algorithm>
#include <new>

namespace {

const int kGrowBy = 5;

// Handed out for an index outside the array. A caller may have written into
// it; it is put back to one blank before it is handed out again. Made with
// the module, not on first use: the runtime guards a first-use static with
// a lock of its own that it never closes, one handle lost with every load
// and unload of the library.
CString blank(" ");

CString& Blank()
{
    if (blank.GetLength() != 1 || strcmp(blank.GetBuffer(0), " ") != 0)
        blank = " ";
    return blank;
}

} // namespace

CStringArray::CStringArray()
    : m_elements(nullptr), m_count(0), m_capacity(0)
{
}

CStringArray::CStringArray(const CStringArray& other)
    : CStringArray()
{
    *this = other;
}

CStringArray& CStringArray::operator=(const CStringArray& other)
{
    if (this == &other)
        return *this;
    Reset();
    for (int i = 0; i < other.m_count; ++i)
        Add(other.m_elements[i]);
    return *this;
}

CStringArray::~CStringArray()
{
    delete[] m_elements;
}

int CStringArray::Replace(const char* text, int index)
{
    return Replace(CString(text), index);
}

int CStringArray::Replace(CString text, int index)
{
    if (index < 0)
        return -1;
    if (index >= m_count)
        return Add(text);
    m_elements[index] = text;
    return index;
}

int CStringArray::Insert(CString text, int index)
{
    if (index < m_count)
        return 0;
    return Add(text);
}

int CStringArray::Remove(int index)
{
    if (index < 0 || index >= m_count)
        return 0;
    for (int i = index + 1; i < m_count; ++i)
        m_elements[i - 1] = m_elements[i];
    --m_count;
    return index < m_count ? index : m_count - 1;
}

int CStringArray::Add(const char* text)
{
    return Add(CString(text));
}

int CStringArray::Add(CString text)
{
    if (m_count == m_capacity && !Grow())
        return -1;
    m_elements[m_count] = text;
    return m_count++;
}

int CStringArray::InList(const char* text)
{
    if (text == nullptr)
        return 0;
    const unsigned char* wanted = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < m_count; ++i) {
        if (_mbsicmp(reinterpret_cast<const unsigned char*>(m_elements[i].Text()), wanted) == 0)
            return 1;
    }
    return 0;
}

void CStringArray::SortList()
{
    std::sort(m_elements, m_elements + m_count, [](const CString& a, const CString& b) {
        return strcmp(a.Text(), b.Text()) < 0;
    });
}

void CStringArray::Reset()
{
    m_count = 0;
}

int CStringArray::GetCount() const
{
    return m_count;
}

CString& CStringArray::Get(int index) const
{
    return (*this)[index];
}

CString& CStringArray::operator[](int index) const
{
    if (index < 0 || index >= m_count)
        return Blank();
    return m_elements[index];
}

bool CStringArray::Grow()
{
    CString* grown = new (std::nothrow) CString[m_capacity + kGrowBy];
    if (grown == nullptr)
        return false;
    for (int i = 0; i < m_count; ++i)
        grown[i] = m_elements[i];
    delete[] m_elements;
    m_elements = grown;
    m_capacity += kGrowBy;
    return true;
}
