#include "CNivraParser.h"

#include <cstring>

#include "UnescapeUrl.h"

namespace {

// The ad network whose click script some engines' redirects pass through:
// such a result is shown with the network's home page as its address.
const char* const kAdServerPrefixes[] = { "http://198.51.100.", "http://203.0.113." };
const char kAdClickScript[] = "adredir.cgi";
const char kAdNetworkHome[] = "http://www.adnetwork.example/";

const char kSponsored[] = "adclick?";
const char kClickUrl[] = "clickurl=";
const char kRawTo[] = "rawto=";
const char kUrlArg[] = "url=";

// Where a "rawto=" redirect keeps its target, by the first marker found; the
// target begins skip characters after the marker's start.
const struct {
    const char* marker;
    size_t skip;
} kRawToTargets[] = {
    { "ts=|", 4 },
    { "u=h", 2 },
    { "lnk=", 4 },
    { kUrlArg, 4 },
};

int IsAdNetworkClick(const char* redirect)
{
    if (!strstr(redirect, kAdClickScript))
        return 0;
    for (const char* prefix : kAdServerPrefixes) {
        if (strstr(redirect, prefix))
            return 1;
    }
    return 0;
}

// The target of the redirect text that starts at "rawto=".
const char* RawToTarget(const char* redirect)
{
    if (IsAdNetworkClick(redirect))
        return kAdNetworkHome;
    for (const auto& target : kRawToTargets) {
        const char* found = strstr(redirect, target.marker);
        if (found)
            return found + target.skip;
    }
    return redirect + strlen(kRawTo);
}

// The address an unescaped href of the service leads to, pointing into the
// href (which it may decode further) or to a constant; NULL when the anchor
// is sponsored or no redirect.
const char* RedirectTarget(char* href)
{
    if (strstr(href, kSponsored))
        return nullptr;
    char* click = strstr(href, kClickUrl);
    if (click) {
        // The target is escaped once more than the rest of the href.
        UnescapeUrl(click);
        const char* target = click + strlen(kClickUrl);
        const char* inner = strstr(target, kUrlArg);
        return inner ? inner + strlen(kUrlArg) : target;
    }
    const char* rawTo = strstr(href, kRawTo);
    return rawTo ? RawToTarget(rawTo) : nullptr;
}

}  // namespace

CNivraParser::CNivraParser()
    : m_anchorDepth(0), m_hasLink(0), m_index(0), m_engineList(0), m_fonts(0), m_breaks(0), m_stop(0)
{
}

void CNivraParser::OnTag()
{
    if (IsTag("a")) {
        OnAnchor();
    } else if (IsTag("TD")) {
        m_hasLink = 0;
        m_fonts = 0;
        m_breaks = 0;
    } else if (IsTag("FONT")) {
        if (IsOpening() && m_fonts < MaxFonts)
            ++m_fonts;
    } else if (IsTag("BR")) {
        OnBreak();
    }
}

// Only the first anchor of the cell's first FONT, with href as its first
// attribute, can be a result's link.
void CNivraParser::OnAnchor()
{
    if (IsClosing()) {
        m_anchorDepth = 0;
        return;
    }
    if (m_anchorDepth == 0 && m_fonts == 1 && m_engineList && AttrIs(0, "href"))
        TakeHref(AttrValue(0));
    ++m_anchorDepth;
}

void CNivraParser::TakeHref(char* href)
{
    UnescapeUrl(href);
    const char* target = RedirectTarget(href);
    if (!target)
        return;
    m_url.Set(m_index, target);
    m_link.Set(m_index, href);
    m_hasLink = 1;
}

void CNivraParser::OnBreak()
{
    ++m_breaks;
    if (m_fonts == 0 || m_breaks != m_fonts + 1 || !m_hasLink)
        return;
    ++m_index;
    m_fonts = 0;
    m_breaks = 0;
    m_hasLink = 0;
    if (m_index > StopCount)
        m_stop = 1;
}

void CNivraParser::OnText(char* text)
{
    const char* shown = text ? text : "...";
    if (m_anchorDepth == 1 && m_hasLink && m_fonts == 1)
        m_headerTitle.Set(m_index, shown);
    else if (m_anchorDepth == 0 && m_hasLink && m_fonts == 2)
        m_description.Append(m_index, shown);
}
