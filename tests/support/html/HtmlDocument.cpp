/*
 * Builds a document object from UTF-8 HTML, with the URL widened, in a pool that owns every object
 * made. The accessors index the document's element list, which is in document.all order.
 * Out-of-range indexes answer NULL from Element. ElementObject instead records a test failure.
 */
#include "HtmlDocument.h"

#include "HtmlText.h"
#include "system/TestFiles.h"

HtmlDocument::HtmlDocument(const std::string& html, const std::string& url)
    : m_document(m_pool.Make<HtmlDocumentObject>(HtmlBuildTree(HtmlWiden(html)), HtmlWiden(url)))
{
}

IHTMLElement* HtmlDocument::Element(int index) const
{
    if (index < 0 || index >= ElementCount())
        return nullptr;
    return m_document->Elements()[index];
}

HtmlElementObject& HtmlDocument::ElementObject(int index) const
{
    // After recording the failure it falls back to element 0, so the caller still gets an object
    // to work on.
    if (index < 0 || index >= ElementCount()) {
        ADD_FAILURE() << "no element " << index << " in a document of " << ElementCount();
        index = 0;
    }
    return *m_document->Elements()[index];
}

// nth counts down only on tag matches, so Find("A", 1) skips the first A and answers the index of
// the second. Tags are compared without regard to case.
int HtmlDocument::Find(const char* tag, int nth) const
{
    std::wstring wanted = HtmlWiden(tag);
    for (int i = 0; i < ElementCount(); ++i)
        if (_wcsicmp(m_document->Elements()[i]->Node().tag.c_str(), wanted.c_str()) == 0 && nth-- == 0)
            return i;
    return -1;
}

std::vector<std::string> HtmlDocument::Tags() const
{
    std::vector<std::string> tags;
    for (const HtmlElementObject* element : m_document->Elements())
        tags.push_back(HtmlAnsi(element->Node().tag.c_str()));
    return tags;
}

void HtmlDocument::OverrideInnerText(int index, const char* text)
{
    // A NULL text is passed on as NULL, not as an empty string, so the element answers a NULL
    // BSTR.
    std::wstring wide = text ? HtmlWiden(text) : L"";
    ElementObject(index).OverrideInnerText(text ? wide.c_str() : nullptr);
}

void HtmlDocument::OverrideAttribute(int index, const char* name, const VARIANT& value)
{
    ElementObject(index).OverrideAttribute(HtmlWiden(name), value);
}

std::string HtmlFixture(const std::string& relative)
{
    std::string bytes;
    if (!ReadFileBytes(SourcePath(relative), &bytes))
        ADD_FAILURE() << "cannot read the fixture " << relative;
    return bytes;
}
