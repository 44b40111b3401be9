// CString: the text value of the whole system. Each object owns its own heap
// buffer of single-byte (multibyte code page) text; nothing is shared and
// nothing is reference counted.
//
// A buffer made for n text bytes has n + 5 bytes: the text, its terminator
// and four spare bytes, so that an in-place editor such as
// CStr::LimitStringLen may lengthen a text by a byte. A string made empty by
// construction or assignment has no buffer at all.
#pragma once

#include <stdarg.h>

#include "VelsorApi.h"

class VELSOR_API CString {
public:
    CString();
    CString(const char* text);
    CString(const CString& other);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(const char* text);
    // 16-bit text, converted with the system code page.
    CString& operator=(const unsigned short* text);

    CString& operator+=(const char* text);
    CString& operator+=(char c);
    CString& operator+=(const CString& other);

    // The text, never NULL. A string without a buffer hands out one shared
    // empty text that must not be written. The argument is ignored: the
    // buffer never grows through this call.
    char* GetBuffer(int unused);
    int GetLength() const;
    // The text for reading, never NULL ("" without a buffer).
    const char* Text() const;
    int IsEmpty() const;
    void Empty();

    // Searches and case changes treat a double-byte character of the current
    // multibyte code page as one unit; a trail byte never matches alone.
    int Find(char c) const;
    int Find(char c, int start) const;
    int FindOneOf(const char* set) const;
    int ReverseFind(char c) const;
    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    // Writes byte i of the text; the length does not change. Indexes outside
    // the text are ignored.
    void SetAt(int i, char c);

    void Format(const char* format, ...);
    void FormatV(const char* format, va_list args);

protected:
    void Init();
    int AllocBuffer(int n);
    void Release();
    void ConcatInPlace(int n, const char* src);
    char*& GetData();

private:
    void Swap(CString& other);
    void CopyFrom(const char* text, int n);

    char* m_pData;
    int m_nAllocLength;
    int m_nDataLength;
};
