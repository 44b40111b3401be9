// CParseCollection: one collection of result items as the bar shows it (the
// results of a search page, the links of a selection, the Homepage sites, a
// category of the Visual Index, a saved search), with its kind, its engine or
// collection name, the address of the page it came from and the file it was
// last loaded from. Plug-ins derive their engine collections from it and
// override the parsing operations.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include "CString.h"
#include "CollectionType.h"
#include "ObjectURL.h"
#include "ObjectsList.h"
#include "VelsorApi.h"

class VELSOR_API CParseCollection {
public:
    CParseCollection(const char* name, eCollectionType type);
    // A deep copy: items, page addresses, search title, names and flags.
    CParseCollection(const CParseCollection& other);

    // The virtual slots, in this order; derived classes add theirs after them.
    virtual ~CParseCollection();
    // 1 when both arguments are given; plug-ins read a result page here.
    virtual int ParseCollection(IHTMLElementCollection* all, const char* text);
    virtual void ParseElem(IHTMLElement* element);
    // The search title becomes the value of argName in the query of url ("" when absent).
    virtual void ParseSearchTitle(const char* url, const char* argName);
    // Records the anchor's href as the next or previous result page when its
    // text starts with one of the labels (NULL labels are skipped).
    virtual void ParsePrevNext(IHTMLElement* anchor, const char* prevLabel, const char* nextLabel,
                               const char* nextLabel2);
    // Fills the collection with the links of the document's selection.
    virtual int ParseSelectedCollection(IHTMLDocument2* doc);
    // Replaces the items by those of a collection file; the path becomes the
    // loaded name whatever the result.
    virtual int Load(const char* path, const char* programVersion);
    virtual int Save(const char* path, const char* programVersion);
    // Copies type, engine name and collection URL and appends copies of the
    // source's items; callers that want a copy empty the collection first.
    virtual CParseCollection& operator=(const CParseCollection& source);

    eCollectionType GetType() const;
    CObjectsList& GetMembers();
    int GetCount();
    // Deletes every item; the page addresses and the search title stay.
    void CleanMemberList();

    char* GetEngineName();
    char* GetCollectionURL();
    char* GetLoadedName();
    void SetEngineName(CString name);
    void SetCollectionURL(const CString& url);
    int IsNew() const;
    void SetNew(int isNew);

    // Item i of an element collection, NULL when the platform gives none.
    // The caller releases it.
    IDispatch* GetNextElemItem(IHTMLElementCollection* all, int i);
    // The document's all collection, or the element's, NULL when it cannot
    // be had. The caller releases it.
    static IHTMLElementCollection* GetCollection(IHTMLDocument2* doc);
    IHTMLElementCollection* GetCollection(IHTMLElement* element);

    // Display texts and service addresses of item i (counted as
    // CObjectsList::GetMember counts). out is set to "" first and stays so
    // when there is no item i.
    // The item's number text, a blank and its title; cut to the width of the
    // thumbnail when limit is nonzero.
    void GetTitleStr(int i, CString& out, int limit);
    // The description (quotes blanked); a search adds "\n- " and the engine.
    void GetDescriptionStr(int i, CString& out);
    void GetURLName(int i, CString& out);
    // The thumbnail-image address of the item (Build_getimageStr).
    void GetURLStr(int i, CString& out);
    // The thumbnail address used in mail.
    void GetMailImageStr(int i, CString& out);
    // The click-through address of the item's link (BuildRedirStr).
    void GetLinkStr(int i, CString& out);
    // i = -1: the next result page; any other i: the previous one; "" when
    // never set.
    void GetPrevNextStr(int i, CString& out);
    // The image base, "i=" and the client, "&r=" and the item's site, "&m="
    // and the type code; while the collection is new, the last item shown
    // also carries the search ("&q=", "&e=") and "&o=" with the count.
    void Build_getimageStr(CObjectURL* item, int i, CString& out);
    // The redirect base with the escaped link, the client and the type code;
    // "" for a NULL link. The link is not changed.
    void BuildRedirStr(char* link, CString& out);

private:
    eCollectionType m_type;
    CObjectsList m_members;
    CString m_engineName;
    CString m_collectionURL;
    CString m_loadedName;
    int m_new;
};
