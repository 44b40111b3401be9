/*
 * Builds a page double with named frames. Each FrameWindow records the URLs navigated to it, and
 * FrameList hands the frames out by index as the page object's frames collection. Every object is
 * made in the page's pool, so SetFrameNames can rebuild the frames and their list without freeing
 * the earlier ones, and the new list replaces the old on the page.
 */
#include "host/BarPage.h"

#include "com/CountedUnknown.h"
#include "host/HostStubs.h"
#include "html/HtmlText.h"
#include "html/SelectionStubs.h"

// A named frame: get_name answers its name, and navigate records each URL as ANSI text.
class FrameWindow : public CountedUnknown<FrameWindow, HtmlWindowStub> {
public:
    static const InterfaceRow<FrameWindow> kInterfaces[3];

    FrameWindow(ObjectPool& pool, const std::string& name) : CountedUnknown(pool, "frame " + name), m_name(name) {}

    HRESULT STDMETHODCALLTYPE get_name(BSTR* p) override { return HtmlAnswerText(HtmlWiden(m_name), p); }
    HRESULT STDMETHODCALLTYPE navigate(BSTR url) override
    {
        m_navigations.push_back(HtmlAnsi(url));
        return S_OK;
    }

    std::vector<std::string>& Navigations() { return m_navigations; }

private:
    std::string m_name;
    std::vector<std::string> m_navigations;
};

const InterfaceRow<FrameWindow> FrameWindow::kInterfaces[] = {
    InterfaceOf<FrameWindow, IHTMLWindow2>(IID_IHTMLWindow2),
    InterfaceVia<FrameWindow, IHTMLFramesCollection2, IHTMLWindow2>(IID_IHTMLFramesCollection2),
    InterfaceVia<FrameWindow, IDispatch, IHTMLWindow2>(IID_IDispatch),
};

namespace {

class FrameList : public CountedUnknown<FrameList, HtmlFramesStub> {
public:
    static const InterfaceRow<FrameList> kInterfaces[2];

    FrameList(ObjectPool& pool, const std::vector<FrameWindow*>& frames) : CountedUnknown(pool, "frames"), m_frames(frames)
    {
    }

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override
    {
        if (!p)
            return E_POINTER;
        *p = static_cast<LONG>(m_frames.size());
        return S_OK;
    }

    // Only a VT_I4 index from 0 to length-1 is accepted; with two frames, index 2 gives
    // E_INVALIDARG and leaves result VT_EMPTY.
    HRESULT STDMETHODCALLTYPE item(VARIANT* index, VARIANT* result) override
    {
        if (!index || !result)
            return E_POINTER;
        VariantInit(result);
        if (V_VT(index) != VT_I4 || V_I4(index) < 0 || V_I4(index) >= static_cast<LONG>(m_frames.size()))
            return E_INVALIDARG;
        FrameWindow* frame = m_frames[V_I4(index)];
        // The caller receives a reference of its own, which AllReleased later expects to be given
        // back.
        frame->AddRef();
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = static_cast<IHTMLWindow2*>(frame);
        return S_OK;
    }

private:
    std::vector<FrameWindow*> m_frames;
};

const InterfaceRow<FrameList> FrameList::kInterfaces[] = {
    InterfaceOf<FrameList, IHTMLFramesCollection2>(IID_IHTMLFramesCollection2),
    InterfaceVia<FrameList, IDispatch, IHTMLFramesCollection2>(IID_IDispatch),
};

}  // namespace

BarPage::BarPage(const std::vector<std::string>& frameNames) : m_page("<HTML><BODY></BODY></HTML>")
{
    SetFrameNames(frameNames);
}

void BarPage::SetFrameNames(const std::vector<std::string>& frameNames)
{
    // Clearing drops only the pointers; the earlier frames stay in the pool.
    m_frames.clear();
    for (const std::string& name : frameNames)
        m_frames.push_back(m_page.Pool().Make<FrameWindow>(name));
    m_page.Object().SetFrames(m_page.Pool().Make<FrameList>(m_frames));
}

IDispatch* BarPage::Document()
{
    return m_page.Document();
}

// at throws for an index outside the current frames.
const std::vector<std::string>& BarPage::FrameNavigations(int i) const
{
    return m_frames.at(i)->Navigations();
}

// Empties every frame's record, so that later checks see only new navigations.
void BarPage::ClearNavigations()
{
    for (FrameWindow* frame : m_frames)
        frame->Navigations().clear();
}
