// Containers and anchors are found whatever the case of their tag names:
// the plug-ins run over their fixtures through a page whose elements answer
// their tag names in lower, mixed or upper case.
#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "html/HtmlStubs.h"
#include "plugin/PluginLoader.h"

namespace {

// An element of the double that answers its tag name in another case and
// forwards the other properties the plug-ins read.
class RecasedElement : public HtmlElementStub {
public:
    // Keeps the page's element without adding a reference to it; the collection passes each
    // element's index modulo 3 as the style.
    RecasedElement(IHTMLElement* inner, int style) : m_inner(inner), m_style(style) {}
    LONG References() const { return m_references; }

    // Answers IUnknown, IDispatch and IHTMLElement alike with the IHTMLElement pointer and counts
    // that reference, so the caller's Release brings the count back; any other IID gets a null
    // pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLElement) {
            *object = static_cast<IHTMLElement*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Both only count: the element lives in the collection's vector, so reaching zero frees
    // nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    // Recases the wrapped element's own string in place and hands it over for the caller to free;
    // on a failed call or a null name the inner result comes back and *p is not set.
    HRESULT STDMETHODCALLTYPE get_tagName(BSTR* p) override
    {
        BSTR name = nullptr;
        HRESULT hr = m_inner->get_tagName(&name);
        if (FAILED(hr) || !name)
            return hr;
        for (UINT i = 0; i < SysStringLen(name); ++i) {
            // Style 0 lowers each character and style 1 all but the first, so "TABLE" becomes
            // "table" or "Table"; style 2 keeps the characters as given.
            bool lower = m_style == 0 || (m_style == 1 && i > 0);
            name[i] = lower ? towlower(name[i]) : name[i];
        }
        *p = name;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_innerHTML(BSTR* p) override { return m_inner->get_innerHTML(p); }
    HRESULT STDMETHODCALLTYPE get_innerText(BSTR* p) override { return m_inner->get_innerText(p); }
    HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, LONG flags, VARIANT* value) override
    {
        return m_inner->getAttribute(name, flags, value);
    }

private:
    IHTMLElement* m_inner;
    int m_style;  // 0 lower case, 1 first letter upper, 2 as the double answers
    LONG m_references = 0;
};

// Elements 0, 3, 6 answer in lower case, 1, 4, 7 capitalised and 2, 5, 8 unchanged.
class RecasedCollection : public HtmlElementCollectionStub {
public:
    explicit RecasedCollection(HtmlDocument& page)
    {
        // Filled only here and never grown later, so the addresses that item hands out stay valid.
        for (int i = 0; i < page.ElementCount(); ++i)
            m_elements.emplace_back(page.Element(i), i % 3);
    }
    bool Balanced() const
    {
        for (const RecasedElement& e : m_elements) {
            if (e.References() != 0)
                return false;
        }
        return m_references == 0;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLElementCollection) {
            *object = static_cast<IHTMLElementCollection*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override
    {
        *p = static_cast<LONG>(m_elements.size());
        return S_OK;
    }
    // Only a VT_I4 index from 0 to length - 1 finds an element; any other name gives S_OK and a
    // null pointer, and the second argument is ignored.
    HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT, IDispatch** p) override
    {
        *p = nullptr;
        if (name.vt != VT_I4 || name.lVal < 0 || name.lVal >= static_cast<LONG>(m_elements.size()))
            return S_OK;
        RecasedElement& element = m_elements[name.lVal];
        element.AddRef();
        *p = &element;
        return S_OK;
    }

private:
    std::vector<RecasedElement> m_elements;
    LONG m_references = 0;
};

// Runs a plug-in over the fixture through the page itself or, when recased, through
// RecasedCollection, then checks that every reference the plug-in took was released.
PluginRun Collect(const char* plugin, const PluginSettings& settings, const std::string& html, const char* pageURL,
                  bool recased)
{
    HtmlDocument page(html, pageURL);
    PluginRun run;
    if (!recased) {
        EXPECT_TRUE(RunPluginOnPage(plugin, &settings, page, pageURL, &run));
        return run;
    }
    PluginLibrary library(plugin);
    EXPECT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, settings);
    // Declared after page, so it is destroyed first while the elements it wraps still exist.
    RecasedCollection all(page);
    CollectInto(library, &all, &engine, pageURL, &run);
    EXPECT_TRUE(all.Balanced());
    // What Release returns is called at once, before the page is asked whether all its references
    // came back.
    library.Release()();
    EXPECT_TRUE(page.AllReleased());
    return run;
}

}  // namespace

TEST(TagCase, PluginsMatchTagNamesWhateverTheirCase)
{
    const struct {
        const char* plugin;
        PluginSettings settings;
        const char* fixture;
        const char* pageURL;
    } cases[] = {
        { "Pelton", { { "q", "p" }, { "prv", "b" }, { "nxt", "Next" } }, "EnginesDll/Pelton/fixtures/results.html",
          "http://search.pelton.example/pelton/query?p=red+car&b=10" },
        { "Orvik", { { "q", "query" } }, "EnginesDll/Orvik/fixtures/results.html",
          "http://search.orvik.example/web?query=red+car&first=11" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        const std::string html = HtmlFixture(c.fixture);
        PluginRun upper = Collect(c.plugin, c.settings, html, c.pageURL, false);
        PluginRun recased = Collect(c.plugin, c.settings, html, c.pageURL, true);
        // Without this, two empty runs would pass every comparison below; nextURL is checked
        // non-empty for the same reason.
        ASSERT_FALSE(upper.items.empty());
        ASSERT_EQ(upper.items.size(), recased.items.size());
        for (size_t i = 0; i < upper.items.size(); ++i) {
            EXPECT_EQ(upper.items[i].link, recased.items[i].link);
            EXPECT_EQ(upper.items[i].headerTitle, recased.items[i].headerTitle);
            EXPECT_EQ(upper.items[i].description, recased.items[i].description);
        }
        EXPECT_FALSE(upper.nextURL.empty());
        EXPECT_EQ(upper.nextURL, recased.nextURL);
        EXPECT_EQ(upper.prevURL, recased.prevURL);
    }
}
