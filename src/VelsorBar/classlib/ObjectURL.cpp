/*
 * Holds one search result: a link, a numbered title, a header title, an address and a description,
 * each kept as a CString with getters and setters. The description getters first run
 * CParseQuery::CorrectURLtext over the stored text in place, so reading the description may change
 * it. The Str getters hand out writable buffers of the stored strings.
 */
#include "ObjectURL.h"

#include <new>

#include "ParseQuery.h"

CObjectURL::CObjectURL() = default;

CObjectURL::CObjectURL(const CString& link, const CString& headerTitle, const CString& URL,
                       const CString& description, const CString& numTitle)
    : m_link(link), m_numTitle(numTitle), m_headerTitle(headerTitle), m_URL(URL), m_description(description)
{
}

// Copies from a pointer; a null pointer leaves every field default-constructed.
CObjectURL::CObjectURL(const CObjectURL* other)
{
    if (other != nullptr)
        *this = *other;
}

CObjectURL::CObjectURL(const CObjectURL& other) = default;

CObjectURL& CObjectURL::operator=(const CObjectURL& other) = default;

CObjectURL::~CObjectURL() = default;

// Gives NULL when memory runs out instead of throwing.
CObjectURL* CObjectURL::getNewObject()
{
    return new (std::nothrow) CObjectURL();
}

const CString& CObjectURL::GetLink() const
{
    return m_link;
}

const CString& CObjectURL::GetNumTitle() const
{
    return m_numTitle;
}

const CString& CObjectURL::GetHeaderTitle() const
{
    return m_headerTitle;
}

const CString& CObjectURL::GetURL() const
{
    return m_URL;
}

const CString& CObjectURL::GetDescription()
{
    CParseQuery::CorrectURLtext(m_description.GetBuffer(0));
    return m_description;
}

char* CObjectURL::GetLinkStr()
{
    return m_link.GetBuffer(0);
}

char* CObjectURL::GetHeaderTitleStr()
{
    return m_headerTitle.GetBuffer(0);
}

char* CObjectURL::GetNumTitleStr()
{
    return m_numTitle.GetBuffer(0);
}

char* CObjectURL::GetURLStr()
{
    return m_URL.GetBuffer(0);
}

char* CObjectURL::GetDescriptionStr()
{
    // Rewritten on every call, so a caller that wrote into it harms no one.
    static char blank[2];
    CParseQuery::CorrectURLtext(m_description.GetBuffer(0));
    // A description shorter than two characters is replaced by a single blank.
    if (m_description.GetLength() >= 2)
        return m_description.GetBuffer(0);
    blank[0] = ' ';
    blank[1] = '\0';
    return blank;
}

void CObjectURL::SetLink(const CString& link)
{
    m_link = link;
}

void CObjectURL::SetTitleNum(const CString& numTitle)
{
    m_numTitle = numTitle;
}

void CObjectURL::SetHeaderTitle(const CString& headerTitle)
{
    m_headerTitle = headerTitle;
}

void CObjectURL::SetURL(const CString& URL)
{
    m_URL = URL;
}

void CObjectURL::SetDescription(const CString& description)
{
    m_description = description;
}

// Nonzero when no link is stored.
int CObjectURL::isEmptyLink() const
{
    return m_link.IsEmpty();
}
