/*
 * Copies a tag's name and up to ten attributes between getTag and endTag, then calls OnTag once
 * while they are in place. Text and comments are copied, handed to OnText or OnComment and freed
 * right after the call. Attributes that arrive outside a tag, or after the tenth, are dropped.
 * dropTag ends a tag without any event.
 */
#include "CAdvancedParser.h"

#include <cstring>
#include <new>

#include "NoCase.h"

namespace {

// A NUL-terminated copy of a view; NULL for the null view or when memory
// runs out. The callbacks that make these copies are called by the tokenizer
// of another module, which no exception may reach.
char* CopyView(const CCharSequence& view)
{
    // A missing base or a negative length gives NULL, so the events see NULL rather than a bad
    // copy.
    if (!view.getBase() || view.getLen() < 0)
        return nullptr;
    char* copy = new (std::nothrow) char[view.getLen() + 1];
    if (!copy)
        return nullptr;
    memcpy(copy, view.getBase(), view.getLen());
    copy[view.getLen()] = '\0';
    return copy;
}

}  // namespace

CAdvancedParser::CAdvancedParser()
    : m_tagName(nullptr), m_attrCount(0), m_closing(0), m_attributes(), m_inTag(0)
{
}

CAdvancedParser::~CAdvancedParser()
{
    FreeAttributes();
    delete[] m_tagName;
}

void CAdvancedParser::getTag(CCharSequence& name, int closing)
{
    FreeAttributes();
    // The name is freed only here or in the destructor, so it outlives endTag until the next tag
    // starts.
    delete[] m_tagName;
    m_tagName = CopyView(name);
    m_closing = closing;
    m_inTag = 1;
}

void CAdvancedParser::getAttr(CCharSequence& name, CCharSequence* value)
{
    // Attributes after the tenth are ignored, so m_attributes is never written past its end.
    if (!m_inTag || m_attrCount >= MaxAttributes)
        return;
    m_attributes[m_attrCount][0] = CopyView(name);
    m_attributes[m_attrCount][1] = value ? CopyView(*value) : nullptr;
    ++m_attrCount;
}

void CAdvancedParser::endTag()
{
    if (!m_inTag)
        return;
    // The flag is cleared before the event, so a second endTag or dropTag without a new getTag
    // does nothing.
    m_inTag = 0;
    OnTag();
    // The slots are freed after the event, so pointers that OnTag took from them are no longer
    // valid.
    FreeAttributes();
}

void CAdvancedParser::dropTag()
{
    if (!m_inTag)
        return;
    m_inTag = 0;
    FreeAttributes();
}

void CAdvancedParser::getText(CCharSequence& text)
{
    char* copy = CopyView(text);
    OnText(copy);
    delete[] copy;
}

void CAdvancedParser::getComment(CCharSequence& text)
{
    char* copy = CopyView(text);
    OnComment(copy);
    delete[] copy;
}

void CAdvancedParser::OnTag()
{
}

void CAdvancedParser::OnText(char*)
{
}

void CAdvancedParser::OnComment(char*)
{
}

int CAdvancedParser::IsTag(const char* name) const
{
    return EqualsNoCase(m_tagName, name);
}

const char* CAdvancedParser::AttrName(int i) const
{
    return (i >= 0 && i < m_attrCount) ? m_attributes[i][0] : nullptr;
}

char* CAdvancedParser::AttrValue(int i) const
{
    return (i >= 0 && i < m_attrCount) ? m_attributes[i][1] : nullptr;
}

int CAdvancedParser::AttrIs(int i, const char* name) const
{
    // AttrValue is tested first, so a slot outside the count or an attribute without a value never
    // matches.
    return AttrValue(i) && EqualsNoCase(AttrName(i), name);
}

void CAdvancedParser::FreeAttributes()
{
    // All ten slots are cleared, not only the counted ones. The unused ones are NULL, and delete[]
    // of NULL does nothing.
    for (int i = 0; i < MaxAttributes; ++i) {
        delete[] m_attributes[i][0];
        delete[] m_attributes[i][1];
        m_attributes[i][0] = nullptr;
        m_attributes[i][1] = nullptr;
    }
    m_attrCount = 0;
}
