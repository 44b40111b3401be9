/*
 * Builds the selection, text range, control range, frames collection, OLE container and enumerator
 * objects that a page of the document double hands out, all made in the page's pool. One
 * HtmlSelectionState per HtmlSelection holds the selection type, the markup, the injected faults
 * and the embeddings. Every object reads that state by reference at call time, so later Select or
 * Inject calls change what objects already handed out will answer. Select calls install a new
 * SelectionObject on the page. EnableFrames installs the frames collection and the container once,
 * and the Add calls append to the embeddings that EnumObjects copies. Hand adds the reference for
 * every pointer given out.
 */
#include "HtmlSelection.h"

#include "HtmlText.h"
#include "com/CountedUnknown.h"
#include "html/SelectionStubs.h"

#include <oleidl.h>

#include <algorithm>
#include <vector>

namespace {

// Objects fresh from Make hold no reference, so the AddRef here is the one the caller owns.
template <class Interface>
HRESULT Hand(Interface* object, Interface** out)
{
    object->AddRef();
    *out = object;
    return S_OK;
}

}  // namespace

// What the selection and frame objects of one page answer; lives in the
// page's pool.
class HtmlSelectionState : public CountedObject {
public:
    HtmlSelectionState(ObjectPool& pool) : CountedObject(pool, "selection state") {}

    std::wstring type;
    std::wstring html;
    unsigned faults = 0;
    // These pointers hold no reference of their own; Hand adds one each time an embedding is
    // enumerated.
    std::vector<IUnknown*> embeddings;  // frame browsers and other embedded objects
    // Counts frames only. AddEmbedding does not raise it, so get_length can be lower than the
    // number EnumObjects lists.
    LONG frameCount = 0;
    // Stays null until EnableFrames, which uses it and container to make each object only once.
    IHTMLFramesCollection2* frames = nullptr;
    IOleContainer* container = nullptr;

    bool Has(HtmlSelectionFault fault) const { return (faults & static_cast<unsigned>(fault)) != 0; }
};

namespace {

class TxtRangeObject : public CountedUnknown<TxtRangeObject, HtmlTxtRangeStub> {
public:
    static const InterfaceRow<TxtRangeObject> kInterfaces[2];

    TxtRangeObject(ObjectPool& pool, HtmlSelectionState& state) : CountedUnknown(pool, "text range"), m_state(state) {}

    HRESULT STDMETHODCALLTYPE get_htmlText(BSTR* p) override
    {
        if (!p)
            return E_POINTER;
        *p = nullptr;
        // Failure is checked before absence, so when both faults are injected the answer is
        // E_FAIL.
        if (m_state.Has(HtmlSelectionFault::HtmlTextFails))
            return E_FAIL;
        if (m_state.Has(HtmlSelectionFault::HtmlTextMissing))
            return S_OK;
        *p = HtmlBstr(m_state.html);
        return *p ? S_OK : E_OUTOFMEMORY;
    }

private:
    HtmlSelectionState& m_state;
};

const InterfaceRow<TxtRangeObject> TxtRangeObject::kInterfaces[] = {
    InterfaceOf<TxtRangeObject, IHTMLTxtRange>(IID_IHTMLTxtRange),
    InterfaceVia<TxtRangeObject, IDispatch, IHTMLTxtRange>(IID_IDispatch),
};

class ControlRangeObject : public CountedUnknown<ControlRangeObject, HtmlControlRangeStub> {
public:
    static const InterfaceRow<ControlRangeObject> kInterfaces[2];

    ControlRangeObject(ObjectPool& pool) : CountedUnknown(pool, "control range") {}

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override
    {
        if (!p)
            return E_POINTER;
        *p = 1;
        return S_OK;
    }
};

const InterfaceRow<ControlRangeObject> ControlRangeObject::kInterfaces[] = {
    InterfaceOf<ControlRangeObject, IHTMLControlRange>(IID_IHTMLControlRange),
    InterfaceVia<ControlRangeObject, IDispatch, IHTMLControlRange>(IID_IDispatch),
};

class SelectionObject : public CountedUnknown<SelectionObject, HtmlSelectionStub> {
public:
    static const InterfaceRow<SelectionObject> kInterfaces[2];

    SelectionObject(ObjectPool& pool, HtmlSelectionState& state) : CountedUnknown(pool, "selection"), m_state(state) {}

    HRESULT STDMETHODCALLTYPE get_type(BSTR* p) override
    {
        if (!p)
            return E_POINTER;
        *p = nullptr;
        if (m_state.Has(HtmlSelectionFault::TypeFails))
            return E_FAIL;
        // TypeFails is checked first, so it wins over TypeMissing.
        if (m_state.Has(HtmlSelectionFault::TypeMissing))
            return S_OK;
        *p = HtmlBstr(m_state.type);
        return *p ? S_OK : E_OUTOFMEMORY;
    }

    // Each call makes a new range, as the browser does.
    HRESULT STDMETHODCALLTYPE createRange(IDispatch** range) override
    {
        if (!range)
            return E_POINTER;
        *range = nullptr;
        if (m_state.Has(HtmlSelectionFault::CreateRangeFails))
            return E_FAIL;
        // The exact string is compared. Both "None" and "Text" get a text range: after SelectNone,
        // htmlText answers the markup of the last SelectText, or "" if there was none.
        if (m_state.type == L"Control")
            return Hand<IDispatch>(static_cast<IHTMLControlRange*>(Pool().Make<ControlRangeObject>()), range);
        return Hand<IDispatch>(static_cast<IHTMLTxtRange*>(Pool().Make<TxtRangeObject>(m_state)), range);
    }

private:
    HtmlSelectionState& m_state;
};

const InterfaceRow<SelectionObject> SelectionObject::kInterfaces[] = {
    InterfaceOf<SelectionObject, IHTMLSelectionObject>(IID_IHTMLSelectionObject),
    InterfaceVia<SelectionObject, IDispatch, IHTMLSelectionObject>(IID_IDispatch),
};

class FramesObject : public CountedUnknown<FramesObject, HtmlFramesStub> {
public:
    static const InterfaceRow<FramesObject> kInterfaces[2];

    FramesObject(ObjectPool& pool, HtmlSelectionState& state) : CountedUnknown(pool, "frames"), m_state(state) {}

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override
    {
        if (!p)
            return E_POINTER;
        *p = m_state.frameCount;
        return S_OK;
    }

private:
    HtmlSelectionState& m_state;
};

const InterfaceRow<FramesObject> FramesObject::kInterfaces[] = {
    InterfaceOf<FramesObject, IHTMLFramesCollection2>(IID_IHTMLFramesCollection2),
    InterfaceVia<FramesObject, IDispatch, IHTMLFramesCollection2>(IID_IDispatch),
};

class EnumObject : public CountedUnknown<EnumObject, IEnumUnknown> {
public:
    static const InterfaceRow<EnumObject> kInterfaces[1];

    EnumObject(ObjectPool& pool, std::vector<IUnknown*> objects, size_t next = 0)
        : CountedUnknown(pool, "embeddings enumerator"), m_objects(std::move(objects)), m_next(next) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IUnknown** out, ULONG* fetched) override
    {
        // As IEnumUnknown requires, fetched may be null only when a single object is asked for.
        if (!out || (count > 1 && !fetched))
            return E_POINTER;
        ULONG given = 0;
        // With three objects and m_next at 2, Next(2) hands out one object, sets fetched to 1 and
        // answers S_FALSE.
        for (; given < count && m_next < m_objects.size(); ++given, ++m_next)
            Hand(m_objects[m_next], &out[given]);
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        // Clamped to the end. With three objects and m_next at 1, Skip(5) leaves m_next at 3 and
        // answers S_FALSE.
        m_next = std::min(m_objects.size(), m_next + static_cast<size_t>(count));
        return m_next < m_objects.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumUnknown** out) override
    {
        if (!out)
            return E_POINTER;
        // The clone copies the list and the position, then moves on independently.
        return Hand<IEnumUnknown>(Pool().Make<EnumObject>(m_objects, m_next), out);
    }

private:
    std::vector<IUnknown*> m_objects;
    size_t m_next;
};

const InterfaceRow<EnumObject> EnumObject::kInterfaces[] = {
    InterfaceOf<EnumObject, IEnumUnknown>(IID_IEnumUnknown),
};

class ContainerObject : public CountedUnknown<ContainerObject, IOleContainer> {
public:
    static const InterfaceRow<ContainerObject> kInterfaces[2];

    ContainerObject(ObjectPool& pool, HtmlSelectionState& state) : CountedUnknown(pool, "container"), m_state(state) {}

    HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockContainer(BOOL) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE EnumObjects(DWORD flags, IEnumUnknown** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (m_state.Has(HtmlSelectionFault::EnumObjectsFails))
            return E_FAIL;
        std::vector<IUnknown*> objects;
        // Only OLECONTF_EMBEDDINGS yields objects; any other flags give an empty enumerator. The
        // list is copied, so embeddings added later do not appear in it.
        if (flags & OLECONTF_EMBEDDINGS)
            objects = m_state.embeddings;
        return Hand<IEnumUnknown>(Pool().Make<EnumObject>(objects), out);
    }

private:
    HtmlSelectionState& m_state;
};

const InterfaceRow<ContainerObject> ContainerObject::kInterfaces[] = {
    InterfaceOf<ContainerObject, IOleContainer>(IID_IOleContainer),
    InterfaceVia<ContainerObject, IParseDisplayName, IOleContainer>(IID_IParseDisplayName),
};

// The browser of one frame. Its document belongs to the frame's own page.
class FrameBrowserObject : public CountedUnknown<FrameBrowserObject, WebBrowserStub> {
public:
    static const InterfaceRow<FrameBrowserObject> kInterfaces[4];

    // frame is null for frames made by AddEmptyFrame.
    FrameBrowserObject(ObjectPool& pool, HtmlDocument* frame) : CountedUnknown(pool, "frame browser"), m_frame(frame) {}

    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** p) override
    {
        if (!p)
            return E_POINTER;
        *p = nullptr;
        // An empty frame answers S_OK with a NULL document.
        if (!m_frame)
            return S_OK;
        // The document comes from the frame page, so this reference counts in that page's pool and
        // not in this one.
        return Hand<IDispatch>(m_frame->Document(), p);
    }

private:
    HtmlDocument* m_frame;
};

// All four rows reach the same IWebBrowser2 object.
const InterfaceRow<FrameBrowserObject> FrameBrowserObject::kInterfaces[] = {
    InterfaceOf<FrameBrowserObject, IWebBrowser2>(IID_IWebBrowser2),
    InterfaceVia<FrameBrowserObject, IWebBrowserApp, IWebBrowser2>(IID_IWebBrowserApp),
    InterfaceVia<FrameBrowserObject, IWebBrowser, IWebBrowser2>(IID_IWebBrowser),
    InterfaceVia<FrameBrowserObject, IDispatch, IWebBrowser2>(IID_IDispatch),
};

// An embedded control that is no browser.
class EmbeddingObject : public CountedUnknown<EmbeddingObject, IUnknown> {
public:
    static const InterfaceRow<EmbeddingObject> kInterfaces[1];

    // Its table lists IUnknown only, so a query for IWebBrowser2 on it is not answered by this
    // object.
    EmbeddingObject(ObjectPool& pool) : CountedUnknown(pool, "embedding") {}

};

const InterfaceRow<EmbeddingObject> EmbeddingObject::kInterfaces[] = {
    InterfaceOf<EmbeddingObject, IUnknown>(IID_IUnknown),
};

}  // namespace

// Only the state is made here. Nothing is installed on the page until a Select or EnableFrames
// call.
HtmlSelection::HtmlSelection(HtmlDocument& page)
    : m_page(page), m_state(page.Pool().Make<HtmlSelectionState>())
{
}

void HtmlSelection::SelectNone()
{
    m_state->type = L"None";
    // Each Select makes a new SelectionObject, but all of them share the state. A selection
    // obtained earlier therefore reports the new type too.
    m_page.Object().SetSelection(m_page.Pool().Make<SelectionObject>(*m_state));
}

void HtmlSelection::SelectText(const std::string& html)
{
    // The markup persists, so a later SelectNone or SelectControl leaves it in the state.
    m_state->html = HtmlWiden(html);
    m_state->type = L"Text";
    m_page.Object().SetSelection(m_page.Pool().Make<SelectionObject>(*m_state));
}

void HtmlSelection::SelectControl()
{
    m_state->type = L"Control";
    m_page.Object().SetSelection(m_page.Pool().Make<SelectionObject>(*m_state));
}

void HtmlSelection::EnableFrames(bool withContainer)
{
    // Repeated calls make nothing new. Calling it first without the container and later with one
    // adds the container only then.
    if (!m_state->frames) {
        m_state->frames = m_page.Pool().Make<FramesObject>(*m_state);
        m_page.Object().SetFrames(m_state->frames);
    }
    if (withContainer && !m_state->container) {
        m_state->container = m_page.Pool().Make<ContainerObject>(*m_state);
        // From here on, the page answers QueryInterface(IOleContainer) with this container.
        m_page.Object().AddInterface(IID_IOleContainer, m_state->container);
    }
}

void HtmlSelection::AddFrame(HtmlDocument& frame)
{
    EnableFrames();
    // The browser is stored through its IWebBrowser2 pointer, and that is what enumeration hands
    // out.
    m_state->embeddings.push_back(static_cast<IWebBrowser2*>(m_page.Pool().Make<FrameBrowserObject>(&frame)));
    ++m_state->frameCount;
}

void HtmlSelection::AddEmptyFrame()
{
    EnableFrames();
    m_state->embeddings.push_back(static_cast<IWebBrowser2*>(m_page.Pool().Make<FrameBrowserObject>(nullptr)));
    ++m_state->frameCount;
}

void HtmlSelection::AddEmbedding()
{
    EnableFrames();
    // A plain embedding is listed by EnumObjects but not counted in frameCount.
    m_state->embeddings.push_back(m_page.Pool().Make<EmbeddingObject>());
}

void HtmlSelection::Inject(HtmlSelectionFault fault)
{
    // Faults only accumulate; none can be removed.
    m_state->faults |= static_cast<unsigned>(fault);
}
