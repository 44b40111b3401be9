// The HTML document double: a document object model built from fixture HTML,
// implementing the MSHTML interfaces that the class library and the plug-ins
// read. See README.md for the rules; in short:
//
//     HtmlDocument page(HtmlFixture("support/fixtures/results.html"), "http://www.search.example/find?q=red");
//     page.Inject(page.Find("A", 1), HtmlFault::TagNameFails);
//     ... code under test reads page.Document() ...
//     EXPECT_TRUE(page.AllReleased());
//
// The page owns every object it hands out; pointers stay valid as long as it.
#pragma once

#include "HtmlDocumentObject.h"
#include "HtmlElementObject.h"
#include "com/CountedObject.h"

#include <string>
#include <vector>

class HtmlDocument {
public:
    // html: the page as UTF-8 text; url: the document's address ("" for none).
    explicit HtmlDocument(const std::string& html, const std::string& url = "");
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // The document, borrowed: the caller holds no reference of its own.
    IHTMLDocument2* Document() { return m_document; }
    HtmlDocumentObject& Object() { return *m_document; }

    // Elements in document.all order. Element() is borrowed like Document();
    // NULL outside 0 .. ElementCount() - 1.
    int ElementCount() const { return static_cast<int>(m_document->Elements().size()); }
    IHTMLElement* Element(int index) const;
    HtmlElementObject& ElementObject(int index) const;
    // The document.all index of the nth (0-based) element with this tag
    // name (any case); -1 when there is none.
    int Find(const char* tag, int nth = 0) const;
    // The tag names of document.all, in order.
    std::vector<std::string> Tags() const;

    void Inject(int index, HtmlFault fault) { ElementObject(index).Inject(fault); }
    void Inject(HtmlDocumentFault fault) { m_document->Inject(fault); }
    // innerText of the element answers text (UTF-8), or a NULL BSTR for NULL.
    void OverrideInnerText(int index, const char* text);
    // getAttribute(name) of the element answers a copy of value.
    void OverrideAttribute(int index, const char* name, const VARIANT& value);

    // Every item() call of every collection of this page, in order.
    const std::vector<HtmlItemCall>& ItemCalls() const { return m_document->ItemCalls(); }

    ObjectPool& Pool() { return m_pool; }
    int LiveObjects() const { return m_pool.LiveObjects(); }
    // Success when every reference handed out was given back exactly once.
    ::testing::AssertionResult AllReleased() const { return m_pool.AllReleased(); }

private:
    ObjectPool m_pool;
    HtmlDocumentObject* m_document;
};

// The file tests/<relative> (e.g. "support/fixtures/links.html"); a test
// failure and "" when it cannot be read.
std::string HtmlFixture(const std::string& relative);
