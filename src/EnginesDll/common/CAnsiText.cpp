/*
 * Converts the browser's wide text to ANSI with WideCharToMultiByte. The first call measures the
 * byte count; the second converts into a buffer one byte longer, which holds the terminator. Every
 * read frees the previous text first, so a failed read leaves the object empty rather than holding
 * stale text.
 */
#include "CAnsiText.h"

#include <mshtml.h>
#include <new>

#include "kit/ComText.h"

void CAnsiText::Free()
{
    delete[] m_text;
    m_text = nullptr;
    m_length = 0;
}

int CAnsiText::Assign(const wchar_t* text, int units, UINT codePage)
{
    Free();
    if (!text)
        return 0;
    int bytes = units > 0 ? WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
    if (units > 0 && bytes <= 0)
        return 0;
    // With zero units, bytes is 0 and the result is an allocated "", so an empty but non-NULL BSTR
    // reads as present with length 0.
    char* converted = new (std::nothrow) char[bytes + 1];
    if (!converted)
        return 0;
    // If the conversion writes a byte count other than the one measured, it counts as a failure
    // and the buffer is dropped.
    if (bytes > 0 && WideCharToMultiByte(codePage, 0, text, units, converted, bytes, nullptr, nullptr) != bytes) {
        delete[] converted;
        return 0;
    }
    converted[bytes] = '\0';
    m_text = converted;
    m_length = bytes;
    return 1;
}

int CAnsiText::AssignBstr(BSTR text, UINT codePage)
{
    return Assign(text, text ? static_cast<int>(SysStringLen(text)) : 0, codePage);
}

int CAnsiText::ReadTagName(IHTMLElement* element)
{
    Bstr name;
    Free();
    if (!element || FAILED(element->get_tagName(name.Out())))
        return 0;
    return AssignBstr(name.Get(), CP_ACP);
}

int CAnsiText::ReadInnerHtml(IHTMLElement* element, UINT codePage)
{
    Bstr html;
    Free();
    if (!element || FAILED(element->get_innerHTML(html.Out())))
        return 0;
    return AssignBstr(html.Get(), codePage);
}

int CAnsiText::ReadInnerText(IHTMLElement* element)
{
    Bstr text;
    Free();
    if (!element || FAILED(element->get_innerText(text.Out())))
        return 0;
    return AssignBstr(text.Get(), CP_ACP);
}

int CAnsiText::ReadInnerTextOrEmpty(IHTMLElement* element)
{
    Bstr text;
    Free();
    if (!element || FAILED(element->get_innerText(text.Out())))
        return 0;
    // A NULL BSTR is how an element without text answers; here it becomes "" instead of failing.
    return text.Get() ? AssignBstr(text.Get(), CP_ACP) : Assign(L"", 0);
}

int CAnsiText::ReadAttribute(IHTMLElement* element, const char* name)
{
    Free();
    if (!element || !name)
        return 0;
    Bstr attribute = Bstr::FromAnsi(name);
    if (!attribute.Get())
        return 0;
    Variant value;
    HRESULT hr = element->getAttribute(attribute.Get(), 0, value.Out());
    if (FAILED(hr) || value.Type() == VT_NULL)
        return 0;
    // Values of other types are converted to text in place by ChangeType. A type that cannot be
    // converted reads as absent.
    if (value.Type() != VT_BSTR && FAILED(value.ChangeType(VT_BSTR)))
        return 0;
    return AssignBstr(V_BSTR(value.Get()), CP_ACP);
}
