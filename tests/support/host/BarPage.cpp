#include "host/BarPage.h"

#include "host/HostStubs.h"
#include "html/HtmlText.h"
#include "html/SelectionStubs.h"

class FrameWindow : public HtmlWindowStub, public HtmlObject {
public:
    FrameWindow(HtmlObjectPool& pool, const std::string& name) : HtmlObject(pool, "frame " + name), m_name(name) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        const bool implemented = riid == IID_IUnknown || riid == IID_IDispatch ||
                                 riid == IID_IHTMLFramesCollection2 || riid == IID_IHTMLWindow2;
        return Answer(implemented, static_cast<IHTMLWindow2*>(this), object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Ref(); }
    ULONG STDMETHODCALLTYPE Release() override { return Unref(); }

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

namespace {

class FrameList : public HtmlFramesStub, public HtmlObject {
public:
    FrameList(HtmlObjectPool& pool, const std::vector<FrameWindow*>& frames)
        : HtmlObject(pool, "frames"), m_frames(frames)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        const bool implemented = riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLFramesCollection2;
        return Answer(implemented, static_cast<IHTMLFramesCollection2*>(this), object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Ref(); }
    ULONG STDMETHODCALLTYPE Release() override { return Unref(); }

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override
    {
        if (!p)
            return E_POINTER;
        *p = static_cast<LONG>(m_frames.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE item(VARIANT* index, VARIANT* result) override
    {
        if (!index || !result)
            return E_POINTER;
        VariantInit(result);
        if (V_VT(index) != VT_I4 || V_I4(index) < 0 || V_I4(index) >= static_cast<LONG>(m_frames.size()))
            return E_INVALIDARG;
        FrameWindow* frame = m_frames[V_I4(index)];
        frame->AddRef();
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = static_cast<IHTMLWindow2*>(frame);
        return S_OK;
    }

private:
    std::vector<FrameWindow*> m_frames;
};

}  // namespace

BarPage::BarPage(const std::vector<std::string>& frameNames) : m_page("<HTML><BODY></BODY></HTML>")
{
    for (const std::string& name : frameNames)
        m_frames.push_back(m_page.Pool().Make<FrameWindow>(name));
    m_page.Object().SetFrames(m_page.Pool().Make<FrameList>(m_frames));
}

IDispatch* BarPage::Document()
{
    return m_page.Document();
}

const std::vector<std::string>& BarPage::FrameNavigations(int i) const
{
    return m_frames.at(i)->Navigations();
}

void BarPage::ClearNavigations()
{
    for (FrameWindow* frame : m_frames)
        frame->Navigations().clear();
}
