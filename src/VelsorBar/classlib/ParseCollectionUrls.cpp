// The display texts of an item and the service addresses built from it: the
// thumbnail-image address, its mail form and the click-through (redirect)
// address. Every address is assembled in a CString, so its length has no
// fixed limit.
#include "ParseCollection.h"

#include <memory>

#include "CStr.h"
#include "ObjectURL.h"
#include "ParseQuery.h"
#include "Settings.h"

namespace {

// Display width budget of a title, in the units of CStr::LimitStringLen.
const int kTitleWidth = 24;
// Items shown at once; the last one shown carries the extra arguments.
const int kItemsShown = 4;

const char* TypeCode(eCollectionType type)
{
    switch (type) {
    case eVisualLinks: return "vlnk";
    case eSearch: return "srch";
    case eIndex: return "indx";
    case eHomepage: return "hmpg";
    case eSaved: return "save";
    }
    return "unkn";
}

// Appends the address escaped to travel as an argument value.
void AppendCorrectURL(CString& out, char* url)
{
    char* escaped = 0;
    if (!CParseQuery::getCorrectURL(url, &escaped))
        return;
    out += escaped;
    CParseQuery::releaseURL(&escaped);
}

// Appends the site's home address of a page address, escaped.
void AppendHomeAddress(CString& out, const char* url)
{
    std::unique_ptr<char[]> home(CStr::StrDup(url));
    if (!home)
        return;
    CParseQuery::getHomeUrl(home.get());
    AppendCorrectURL(out, home.get());
}

bool NeedsEscape(unsigned char c)
{
    return c <= 0x20 || c > 0x7E || c == '&' || c == '#' || c == '=' || c == '%' || c == '+' || c == '?';
}

// Appends free text (a search title, an engine name) as one argument value:
// bytes that would end the value or start another argument, blanks, control
// bytes and bytes above 0x7E become %XX.
void AppendArgument(CString& out, const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (!NeedsEscape(*p)) {
            out += static_cast<char>(*p);
            continue;
        }
        out += '%';
        out += kHex[*p >> 4];
        out += kHex[*p & 0x0F];
    }
}

// Image base, client identifier and the site of the item: the start of both
// thumbnail addresses. Nothing without settings.
bool StartImageAddress(CString& out, CObjectURL* item)
{
    CSettings* settings = CSettings::Instance();
    if (!settings)
        return false;
    out = settings->m_ImageURL;
    out += "i=";
    out += settings->GetClientId();
    out += "&r=";
    AppendHomeAddress(out, item->GetURLStr());
    return true;
}

CObjectURL* ItemAt(CObjectsList& list, int i)
{
    CMemberURL* node = list.GetMember(i);
    return node ? static_cast<CObjectURL*>(list.GetAt(node)) : 0;
}

}  // namespace

void CParseCollection::GetTitleStr(int i, CString& out, int limit)
{
    out = "";
    CObjectURL* item = ItemAt(m_members, i);
    if (!item)
        return;
    out.Format("%s %s", item->GetNumTitleStr(), item->GetHeaderTitleStr());
    if (!limit)
        return;
    // LimitStringLen may lengthen the text by one byte; StrDup leaves room.
    std::unique_ptr<char[]> title(CStr::StrDup(out.GetBuffer(0)));
    if (!title)
        return;
    CStr::LimitStringLen(title.get(), kTitleWidth);
    out = title.get();
}

void CParseCollection::GetDescriptionStr(int i, CString& out)
{
    out = "";
    CObjectURL* item = ItemAt(m_members, i);
    if (!item)
        return;
    out = item->GetDescriptionStr();
    if (m_type != eSearch)
        return;
    out += "\n- ";
    out += m_engineName;
}

void CParseCollection::GetURLName(int i, CString& out)
{
    out = "";
    CObjectURL* item = ItemAt(m_members, i);
    if (item)
        out = item->GetURL();
}

void CParseCollection::GetURLStr(int i, CString& out)
{
    out = "";
    CObjectURL* item = ItemAt(m_members, i);
    if (item)
        Build_getimageStr(item, i, out);
}

void CParseCollection::GetMailImageStr(int i, CString& out)
{
    out = "";
    CObjectURL* item = ItemAt(m_members, i);
    if (!item)
        return;
    if (StartImageAddress(out, item))
        out += "&m=mail";
}

void CParseCollection::GetLinkStr(int i, CString& out)
{
    out = "";
    CObjectURL* item = ItemAt(m_members, i);
    if (item)
        BuildRedirStr(item->GetLinkStr(), out);
}

void CParseCollection::GetPrevNextStr(int i, CString& out)
{
    out = i == -1 ? m_members.GetNextURL() : m_members.GetPrevURL();
}

void CParseCollection::Build_getimageStr(CObjectURL* item, int i, CString& out)
{
    out = "";
    if (!item || !StartImageAddress(out, item))
        return;
    out += "&m=";
    out += TypeCode(m_type);
    const int count = GetCount();
    const int last = (count < kItemsShown ? count : kItemsShown) - 1;
    if (i != last || !m_new)
        return;
    if (m_type == eSearch) {
        out += "&q=";
        AppendArgument(out, m_members.GetSearchTitle());
        out += "&e=";
        AppendArgument(out, m_engineName.GetBuffer(0));
    }
    CString total;
    total.Format("&o=%d", count);
    out += total;
}

void CParseCollection::BuildRedirStr(char* link, CString& out)
{
    out = "";
    CSettings* settings = CSettings::Instance();
    if (!link || !settings)
        return;
    out = settings->m_RedirectURL;
    out += "r=";
    AppendCorrectURL(out, link);
    out += "&i=";
    out += settings->GetClientId();
    out += "&m=";
    out += TypeCode(m_type);
}
