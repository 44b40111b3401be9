// The links of the user's selection on a page: the HTML text of the selected
// range goes through the link collector, and each distinct web-site link
// becomes one item. Without a selection the documents of the page's frames
// are searched instead.
#include "ParseCollection.h"

#include <windows.h>
#include <exdisp.h>
#include <mshtml.h>
#include <oleidl.h>
#include <string.h>

#include <memory>

#include "LinkCollector.h"
#include "kit/ComBoundary.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"
#include "Messages.h"
#include "ObjectURL.h"
#include "Settings.h"

namespace {

const int kNoLinksSelected = 9;
const int kOnlyOwnSiteLinks = 79;
const int kNoticeCaption = 70;
const char kSchemeOnly[] = "http://";
// The page's address is cut at the first '/' after its scheme.
const int kSchemeLength = 7;

// Text in the system code page; false for a missing text.
bool ToText(BSTR text, CString& out)
{
    out = reinterpret_cast<const unsigned short*>(text);
    return text != 0;
}

int Notice(int message)
{
    CMessages* messages = CMessages::Instance(NULL);
    CSettings* settings = CSettings::Instance();
    if (messages)
        messages->MsgBox(settings ? settings->GetBarWindow() : NULL, message, kNoticeCaption, MB_ICONWARNING);
    return 0;
}

// The HTML text of the selected range; false when the selection has no text
// range (a control selection) or the text cannot be read.
bool ReadRangeText(IHTMLSelectionObject* selection, CString& html)
{
    ComPtr<IDispatch> range;
    if (FAILED(selection->createRange(range.Out())) || !range)
        return false;
    ComPtr<IHTMLTxtRange> textRange;
    if (FAILED(textRange.QueryFrom(range.Get(), IID_IHTMLTxtRange)) || !textRange)
        return false;
    Bstr text;
    if (FAILED(textRange->get_htmlText(text.Out())))
        return false;
    return ToText(text.Get(), html);
}

// The page's site: its address cut at the first '/' after the scheme
// («http://host/path» gives «http://host»). An address of the scheme's
// length or shorter is kept whole; a missing one gives "http://". False when
// the address cannot be read.
bool ReadBase(IHTMLDocument2* doc, CString& base)
{
    Bstr url;
    if (FAILED(doc->get_URL(url.Out())))
        return false;
    if (!ToText(url.Get(), base)) {
        base = kSchemeOnly;
        return true;
    }
    if (base.GetLength() <= kSchemeLength)
        return true;
    const int slash = base.Find('/', kSchemeLength);
    if (slash < 0)
        return true;
    // Assignment copies the text before the old buffer goes.
    char* text = base.GetBuffer(0);
    text[slash] = 0;
    base = text;
    return true;
}

// One item per collected link: the link to open, the target as title and
// page address.
void AddItems(CObjectsList& list, const CLinkCollector& links)
{
    const CString none;
    for (int i = 0; i < links.GetCount(); ++i) {
        const CString link(links.GetLink(i));
        const CString target(links.GetTarget(i));
        std::unique_ptr<CObjectURL> item(new CObjectURL(link, target, target, none, none));
        list.AddTail(item.get());
        item.release();
    }
}

void ParseFrame(CParseCollection& collection, IUnknown* object)
{
    ComPtr<IWebBrowser2> browser;
    if (FAILED(browser.QueryFrom(object, IID_IWebBrowser2)) || !browser)
        return;
    ComPtr<IDispatch> document;
    if (FAILED(browser->get_Document(document.Out())) || !document)
        return;
    ComPtr<IHTMLDocument2> frameDoc;
    if (FAILED(frameDoc.QueryFrom(document.Get(), IID_IHTMLDocument2)) || !frameDoc)
        return;
    collection.ParseSelectedCollection(frameDoc.Get());
}

// Nothing is selected in the document itself: each frame's document is read
// as a page of its own and may refill the collection and show its own
// messages. Finding no selection there is no failure.
int SearchFrames(CParseCollection& collection, IHTMLDocument2* doc)
{
    ComPtr<IHTMLFramesCollection2> frames;
    if (FAILED(doc->get_frames(frames.Out())) || !frames)
        return Notice(kNoLinksSelected);
    ComPtr<IOleContainer> container;
    if (FAILED(container.QueryFrom(doc, IID_IOleContainer)) || !container)
        return Notice(kNoLinksSelected);
    ComPtr<IEnumUnknown> objects;
    if (FAILED(container->EnumObjects(OLECONTF_EMBEDDINGS, objects.Out())) || !objects)
        return Notice(kNoLinksSelected);
    for (;;) {
        ComPtr<IUnknown> object;
        ULONG fetched = 0;
        if (objects->Next(1, object.Out(), &fetched) != S_OK || fetched != 1)
            break;
        ParseFrame(collection, object.Get());
    }
    return 1;
}

// A type that comes back without text reads as "": only "None" leads to the
// frames.
bool ReadSelectionType(IHTMLSelectionObject* selection, CString& type)
{
    Bstr text;
    if (FAILED(selection->get_type(text.Out())))
        return false;
    ToText(text.Get(), type);
    return true;
}

int ParseSelection(CParseCollection& collection, IHTMLDocument2* doc)
{
    if (!doc)
        return 0;
    ComPtr<IHTMLSelectionObject> selection;
    if (FAILED(doc->get_selection(selection.Out())) || !selection)
        return Notice(kNoLinksSelected);
    CString type;
    if (!ReadSelectionType(selection.Get(), type))
        return Notice(kNoLinksSelected);
    if (strcmp(type.GetBuffer(0), "None") == 0)
        return SearchFrames(collection, doc);
    CString html;
    if (!ReadRangeText(selection.Get(), html))
        return Notice(kNoLinksSelected);
    CString base;
    if (!ReadBase(doc, base))
        return Notice(kNoLinksSelected);
    collection.CleanMemberList();
    CLinkCollector links(html.GetBuffer(0), html.GetLength(), base.GetBuffer(0));
    AddItems(collection.GetMembers(), links);
    if (links.GetCount() > 0)
        return 1;
    return Notice(links.GetRelativeCount() > 0 ? kOnlyOwnSiteLinks : kNoLinksSelected);
}

}  // namespace

// An export: running out of memory while the items are made ends the call
// with 0.
int CParseCollection::ParseSelectedCollection(IHTMLDocument2* doc)
{
    return GuardedCall(0, [&] { return ParseSelection(*this, doc); });
}
