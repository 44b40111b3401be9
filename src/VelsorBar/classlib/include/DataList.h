// A list of (name, number) pairs of fixed capacity, in insertion order: the
// active, user and menu engine lists name an engine and give its index.
#pragma once

#include "CString.h"
#include "VelsorApi.h"

class VELSOR_API CDataList {
public:
    explicit CDataList(int capacity);
    // The copy gets room for the source's pairs and one more.
    CDataList(const CDataList& other);
    CDataList& operator=(const CDataList& other);
    virtual ~CDataList();

    // Empties the list and makes room for capacity pairs.
    void Reset(int capacity);
    // Frees the arrays; capacity and count become 0.
    void Release();

    // Append a pair; a full list drops it without notice.
    void Insert(CString name, int value);
    void Inset(const char* name, int value);

    // An empty text or 0 for an index outside 0 to count-1.
    const char* GetString(int index) const;
    int GetValue(int index) const;
    int GetCount() const { return m_count; }

    // 1 and the position of the first pair named exactly name; else 0 with
    // index untouched.
    int InList(const char* name, int& index) const;

private:
    bool Holds(int index) const { return index >= 0 && index < m_count; }
    void Allocate(int capacity);
    void CopyPairs(const CDataList& other);

    int m_capacity;
    CString* m_names;
    int* m_values;
    int m_count;
};
