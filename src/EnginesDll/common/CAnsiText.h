// A text read from the page's object model, converted from the browser's
// wide text to ANSI text. The length is the converted text's length in
// bytes, which in a double-byte code page differs from the number of wide
// characters. A conversion that fails leaves the text NULL; nothing throws.
#pragma once

#include <windows.h>
#include <oleauto.h>

struct IHTMLElement;

class CAnsiText {
public:
    CAnsiText() : m_text(nullptr), m_length(0) {}
    ~CAnsiText() { Free(); }
    CAnsiText(const CAnsiText&) = delete;
    CAnsiText& operator=(const CAnsiText&) = delete;

    // Converts text (NULL counts as absent) in the given code page; 1 when
    // the text is present afterwards.
    int Assign(const wchar_t* text, int units, UINT codePage = CP_ACP);
    void Free();

    char* Get() const { return m_text; }
    int Length() const { return m_length; }

    // Property reads of an element; each answers 1 when a text was read.
    int ReadTagName(IHTMLElement* element);
    int ReadInnerHtml(IHTMLElement* element, UINT codePage = CP_ACP);
    int ReadInnerText(IHTMLElement* element);
    // As ReadInnerText, but an element without text reads as "": only a
    // failed read or conversion answers 0. Forms of input fields alone, or
    // rows of images, have no text and must still be read.
    int ReadInnerTextOrEmpty(IHTMLElement* element);
    // getAttribute (flags 0): a null value or a failed read is absent; a
    // value that is not text is converted to text first.
    int ReadAttribute(IHTMLElement* element, const char* name);

private:
    int AssignBstr(BSTR text, UINT codePage);

    char* m_text;
    int m_length;
};
