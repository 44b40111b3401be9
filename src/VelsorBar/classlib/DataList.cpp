/*
 * Keeps name and value pairs in two parallel arrays with a fixed capacity, set at construction or
 * by Reset. Inserts past that capacity are dropped. Lookups go by index, or by exact name in
 * InList, which reports the first match.
 */
#include "DataList.h"

#include <new>
#include <string.h>

CDataList::CDataList(int capacity)
    : m_capacity(0), m_names(0), m_values(0), m_count(0)
{
    Allocate(capacity);
}

CDataList::CDataList(const CDataList& other)
    : m_capacity(0), m_names(0), m_values(0), m_count(0)
{
    CopyPairs(other);
}

CDataList& CDataList::operator=(const CDataList& other)
{
    if (this != &other) {
        Release();
        CopyPairs(other);
    }
    return *this;
}

CDataList::~CDataList()
{
    Release();
}

void CDataList::Reset(int capacity)
{
    Release();
    Allocate(capacity);
}

void CDataList::Release()
{
    delete[] m_names;
    delete[] m_values;
    m_names = 0;
    m_values = 0;
    m_capacity = 0;
    m_count = 0;
}

// Leaves an empty list of capacity 0 when the arrays cannot be had.
void CDataList::Allocate(int capacity)
{
    if (capacity <= 0)
        return;
    m_names = new (std::nothrow) CString[capacity];
    m_values = new (std::nothrow) int[capacity];
    // If either array is missing, both are freed, so a capacity is never set for half a list.
    if (!m_names || !m_values) {
        Release();
        return;
    }
    m_capacity = capacity;
}

void CDataList::CopyPairs(const CDataList& other)
{
    // Allocates one slot more than the source's count, so the copy gets no more room than that.
    Allocate(other.m_count + 1);
    for (int i = 0; i < other.m_count; ++i)
        Insert(other.m_names[i], other.m_values[i]);
}

void CDataList::Insert(CString name, int value)
{
    Inset(name.GetBuffer(0), value);
}

void CDataList::Inset(const char* name, int value)
{
    // A full list drops the pair without any report.
    if (m_count >= m_capacity)
        return;
    m_names[m_count] = name;
    m_values[m_count] = value;
    ++m_count;
}

const char* CDataList::GetString(int index) const
{
    // An index the list does not hold reads as an empty text and a value of 0.
    if (!Holds(index))
        return "";
    return m_names[index].Text();
}

int CDataList::GetValue(int index) const
{
    return Holds(index) ? m_values[index] : 0;
}

int CDataList::InList(const char* name, int& index) const
{
    if (!name)
        return 0;
    for (int i = 0; i < m_count; ++i) {
        if (strcmp(GetString(i), name) == 0) {
            index = i;
            return 1;
        }
    }
    return 0;
}
