// One search engine as the engine file describes it: how its result pages
// are recognised, which plug-in collects them, and the parsing rules the
// plug-in applies. The bar hands a copy of it to the plug-in's Collect.
#pragma once

#include "GenericData.h"
#include "VelsorApi.h"

class VELSOR_API CEngineData {
public:
    CEngineData();
    CEngineData(const CEngineData& other);
    CEngineData& operator=(const CEngineData& other);
    ~CEngineData();

    // Deep copy of the parsing rules into rules.
    void GetGenericData(CGenericData& rules) const;

    // Each text setter keeps its own copy; NULL clears the field.
    void SetURL(const char* text);
    void SetRootURL(const char* text);
    void SetUrlParam(const char* text);
    void SetTitleQuery(const char* text);
    void SetEngineName(const char* text);
    void SetFunc(const char* text);
    void SetArgName(const char* text);
    void SetArgValue(const char* text);
    void SetActive(int active);

    // URL and RootURL read as an empty text when unset; the other texts
    // are NULL then.
    const char* GetURL() const;
    const char* GetRootURL() const;
    const char* GetURLparam() const { return m_URLparam; }
    const char* TitleQuery() const { return m_TitleQuery; }
    const char* EngineName() const { return m_EngineName; }
    const char* GetFunc() const { return m_Func; }
    const char* ArgName() const { return m_ArgName; }
    const char* ArgValue() const { return m_ArgValue; }
    int Active() const { return m_Active; }

    // The parsing rules.
    void SetElem(const char* text) { m_Generic.SetElem(text); }
    void SetSec(const char* text) { m_Generic.SetSec(text); }
    void SetNext(const char* text) { m_Generic.SetNext(text); }
    void SetPrev(const char* text) { m_Generic.SetPrev(text); }
    void SetHref(const char* text) { m_Generic.SetHref(text); }
    void SetIgnor(const char* text) { m_Generic.SetIgnor(text); }
    void SetElemLink(const char* text) { m_Generic.SetElemLink(text); }
    void SetElemTitle(const char* text) { m_Generic.SetElemTitle(text); }
    void SetRoot(int root) { m_Generic.SetRoot(root); }
    void SetMainElemDescription(int flag) { m_Generic.SetMainElemDescription(flag); }

    const char* GetElem() const { return m_Generic.GetElem(); }
    const char* GetSec() const { return m_Generic.GetSec(); }
    const char* GetNext() const { return m_Generic.GetNext(); }
    const char* GetPrev() const { return m_Generic.GetPrev(); }
    const char* GetHref() const { return m_Generic.GetHref(); }
    const char* GetIgnor() const { return m_Generic.GetIgnor(); }
    const char* GetElemLink() const { return m_Generic.GetElemLink(); }
    const char* GetElemTitle() const { return m_Generic.GetElemTitle(); }
    int GetRoot() const { return m_Generic.IsRoot(); }
    int GetMainElemDescription() const { return m_Generic.IsMainElemDescription(); }

private:
    void FreeTexts();
    void CopyFrom(const CEngineData& other);

    char* m_URL = nullptr;
    char* m_RootURL = nullptr;
    char* m_URLparam = nullptr;
    char* m_TitleQuery = nullptr;
    char* m_EngineName = nullptr;
    char* m_Func = nullptr;
    char* m_ArgName = nullptr;
    char* m_ArgValue = nullptr;
    int m_Active = 1;
    CGenericData m_Generic;
};
