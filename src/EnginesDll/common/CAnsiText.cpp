#include "CAnsiText.h"

#include <mshtml.h>
#include <new>

namespace {

// Owns a BSTR read from a property.
class CBstr {
public:
    CBstr() : m_text(nullptr) {}
    ~CBstr() { SysFreeString(m_text); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    BSTR* Out() { return &m_text; }
    BSTR Get() const { return m_text; }

private:
    BSTR m_text;
};

// Owns a VARIANT read from getAttribute.
class CVariant {
public:
    CVariant() { VariantInit(&m_value); }
    ~CVariant() { VariantClear(&m_value); }
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
    VARIANT* Out() { return &m_value; }
    VARIANT& Get() { return m_value; }

private:
    VARIANT m_value;
};

}  // namespace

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
    char* converted = new (std::nothrow) char[bytes + 1];
    if (!converted)
        return 0;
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
    CBstr name;
    Free();
    if (!element || FAILED(element->get_tagName(name.Out())))
        return 0;
    return AssignBstr(name.Get(), CP_ACP);
}

int CAnsiText::ReadInnerHtml(IHTMLElement* element, UINT codePage)
{
    CBstr html;
    Free();
    if (!element || FAILED(element->get_innerHTML(html.Out())))
        return 0;
    return AssignBstr(html.Get(), codePage);
}

int CAnsiText::ReadInnerText(IHTMLElement* element)
{
    CBstr text;
    Free();
    if (!element || FAILED(element->get_innerText(text.Out())))
        return 0;
    return AssignBstr(text.Get(), CP_ACP);
}

int CAnsiText::ReadInnerTextOrEmpty(IHTMLElement* element)
{
    CBstr text;
    Free();
    if (!element || FAILED(element->get_innerText(text.Out())))
        return 0;
    return text.Get() ? AssignBstr(text.Get(), CP_ACP) : Assign(L"", 0);
}

int CAnsiText::ReadAttribute(IHTMLElement* element, const char* name)
{
    Free();
    if (!element || !name)
        return 0;
    int units = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    BSTR attribute = units > 0 ? SysAllocStringLen(nullptr, units - 1) : nullptr;
    if (!attribute)
        return 0;
    MultiByteToWideChar(CP_ACP, 0, name, -1, attribute, units);
    CVariant value;
    HRESULT hr = element->getAttribute(attribute, 0, value.Out());
    SysFreeString(attribute);
    if (FAILED(hr) || value.Get().vt == VT_NULL)
        return 0;
    if (value.Get().vt != VT_BSTR && FAILED(VariantChangeType(&value.Get(), &value.Get(), 0, VT_BSTR)))
        return 0;
    return AssignBstr(value.Get().bstrVal, CP_ACP);
}
