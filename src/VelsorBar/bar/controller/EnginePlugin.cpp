#include "controller/EnginePlugin.h"

#include "ParseCollection.h"
#include "controller/Installation.h"

namespace {

template <class Proc>
Proc Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

EnginePlugin::EnginePlugin(const char* fileName)
    : m_module(Installation::LoadModule(fileName)), m_collect(NULL), m_release(NULL), m_collected(false)
{
    if (!m_module)
        return;
    m_collect = Export<CollectProc>(m_module.Get(), "Collect");
    m_release = Export<ReleaseProc>(m_module.Get(), "Release");
}

EnginePlugin::~EnginePlugin()
{
    // The plug-in deletes the collection of its latest Collect here, also
    // after a failed Collect, which may have made one all the same.
    if (m_collected)
        m_release();
}

int EnginePlugin::CollectInto(IHTMLElementCollection* all, CEngineData& engine, int ieVersion,
                              const char* pageURL, CParseCollection& results)
{
    if (!Bound())
        return 0;
    CParseCollection* out = NULL;
    m_collected = true;
    int result = m_collect(all, &engine, ieVersion, &out, pageURL);
    if (result != 0 && out != NULL && out->GetCount() > 0)
        results.GetMembers() = out->GetMembers();
    return result;
}
