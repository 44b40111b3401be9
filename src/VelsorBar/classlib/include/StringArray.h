// A growable array of CString values for lists of names. Its operations are
// virtual so a derived class may change them; the array itself appends
// through the virtual Add.
#pragma once

#include "CString.h"
#include "VelsorApi.h"

class VELSOR_API CStringArray {
public:
    CStringArray();
    // Copies hold their own elements.
    CStringArray(const CStringArray& other);
    CStringArray& operator=(const CStringArray& other);
    virtual ~CStringArray();

    // -1 for a negative index; an index at or past the end appends.
    virtual int Replace(const char* text, int index);
    virtual int Replace(CString text, int index);
    // Only appends: an index inside the array (or negative) gives 0.
    virtual int Insert(CString text, int index);
    // The index, or the new last position when the last element went; 0 for
    // an index outside the array.
    virtual int Remove(int index);
    // The new element's position; -1 when memory runs out.
    virtual int Add(const char* text);
    virtual int Add(CString text);
    // 1 when an element equals text without regard to case.
    virtual int InList(const char* text);
    // Ascending by unsigned byte values.
    virtual void SortList();
    // Forgets the elements; the allocation stays.
    virtual void Reset();
    virtual int GetCount() const;
    // Outside the array: a string holding one blank.
    virtual CString& Get(int index) const;

    CString& operator[](int index) const;

private:
    bool Grow();

    CString* m_elements;
    int m_count;
    int m_capacity;
};
