/*
 * Text helpers of the document double: decoding character references, computing innerText from a
 * node tree, resolving link addresses against a page URL, converting between UTF-8, ANSI and wide
 * text, and making BSTRs. innerText walks the tree recursively and writes through InnerTextWriter,
 * which holds back blanks and block breaks so that they collapse and never lead or trail. URL
 * resolution splits the base into its origin and path, then joins the relative part and removes
 * dot segments.
 */
#include "HtmlText.h"

#include "HtmlNode.h"

#include <windows.h>

#include <cwctype>
#include <initializer_list>

namespace {

struct Entity {
    const wchar_t* name;
    wchar_t value;
};

// Names are matched case-sensitively; a name missing from this table is left in the text as
// written.
const Entity kEntities[] = {
    { L"amp", L'&' },      { L"lt", L'<' },        { L"gt", L'>' },       { L"quot", L'"' },
    { L"apos", L'\'' },    { L"nbsp", 0xA0 },      { L"copy", 0xA9 },     { L"reg", 0xAE },
    { L"laquo", 0xAB },    { L"raquo", 0xBB },     { L"middot", 0xB7 },   { L"eacute", 0xE9 },
    { L"egrave", 0xE8 },   { L"agrave", 0xE0 },    { L"auml", 0xE4 },     { L"ouml", 0xF6 },
    { L"uuml", 0xFC },     { L"szlig", 0xDF },     { L"ccedil", 0xE7 },   { L"ntilde", 0xF1 },
    { L"euro", 0x20AC },   { L"hellip", 0x2026 },  { L"mdash", 0x2014 },  { L"ndash", 0x2013 },
    { L"trade", 0x2122 },  { L"bull", 0x2022 },
};

// Only these ASCII blanks collapse. The 0xA0 from &nbsp; counts as a visible character.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f';
}

// The character of the reference at text[p] ('&'), and its length; 0 when
// there is none.
size_t ReadReference(const std::wstring& text, size_t p, wchar_t* value)
{
    // The semicolon must lie within 10 characters of the '&'. In "&amp;", semicolon - p is 4; in
    // "& more text;" it is too far.
    size_t semicolon = text.find(L';', p);
    if (semicolon == std::wstring::npos || semicolon - p > 10)
        return 0;
    std::wstring body = text.substr(p + 1, semicolon - p - 1);
    // "&#;" has a body of size 1, skips this branch and finds no name, so it stays as written.
    if (body.size() > 1 && body[0] == L'#') {
        bool hex = body[1] == L'x' || body[1] == L'X';
        std::wstring digits = body.substr(hex ? 2 : 1);
        if (digits.empty())
            return 0;
        for (wchar_t c : digits)
            if (hex ? !std::iswxdigit(c) : !std::iswdigit(c))
                return 0;
        // "&#233;" gives 233.
        unsigned long code = std::wcstoul(digits.c_str(), nullptr, hex ? 16 : 10);
        // Zero, and any code above 0xFFFF, which would not fit one wchar_t, leave the reference
        // undecoded.
        if (code == 0 || code > 0xFFFF)
            return 0;
        *value = static_cast<wchar_t>(code);
        return semicolon - p + 1;
    }
    for (const Entity& entity : kEntities) {
        if (body == entity.name) {
            *value = entity.value;
            return semicolon - p + 1;
        }
    }
    return 0;
}

bool OneOf(const std::wstring& tag, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        if (tag == name)
            return true;
    return false;
}

bool IsBlock(const std::wstring& tag)
{
    // BR, TD and TH are handled before this list is consulted.
    return OneOf(tag, { L"ADDRESS", L"BLOCKQUOTE", L"BODY", L"CAPTION", L"CENTER", L"DD", L"DIR", L"DIV", L"DL",
                        L"DT", L"FIELDSET", L"FORM", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"HR", L"LI",
                        L"MENU", L"OL", L"P", L"PRE", L"TABLE", L"TBODY", L"TFOOT", L"THEAD", L"TITLE", L"TR",
                        L"UL" });
}

// Collects innerText: blanks and soft line breaks are held back and written
// only in front of the next visible character, so that runs collapse and no
// text begins or ends with them.
class InnerTextWriter {
public:
    void Text(const std::wstring& text)
    {
        for (wchar_t c : text) {
            if (IsSpace(c)) {
                m_blank = true;
                continue;
            }
            // At the start of the text or right after a line end, held blanks and breaks are
            // dropped.
            bool lineStart = m_out.empty() || m_out.back() == L'\n';
            // A held break outranks a held blank. "a", then SoftBreak, then Blank, then "b" gives
            // "a\r\nb".
            if (m_break && !lineStart)
                m_out += L"\r\n";
            else if (m_blank && !lineStart)
                m_out += L' ';
            m_blank = m_break = false;
            m_out += c;
        }
    }
    void HardBreak()
    {
        // Always written, even at a line start, so two BRs give two line ends.
        m_out += L"\r\n";
        m_blank = m_break = false;
    }
    void SoftBreak() { m_break = true; }
    void Blank() { m_blank = true; }
    const std::wstring& Result() const { return m_out; }

private:
    std::wstring m_out;
    bool m_blank = false;
    bool m_break = false;
};

void WriteChildren(const HtmlNode& element, InnerTextWriter& writer)
{
    // Reset for each element. Cells of one row are separated by a blank, which gives "a b" for
    // cells "a" and "b", and the first cell gets none.
    bool cellSeen = false;
    for (const auto& child : element.children) {
        if (child->kind == HtmlNode::Text) {
            writer.Text(HtmlDecodeEntities(child->text));
            continue;
        }
        // Comments, SCRIPT and STYLE add nothing to innerText.
        if (child->kind != HtmlNode::Element || OneOf(child->tag, { L"SCRIPT", L"STYLE" }))
            continue;
        if (child->tag == L"BR") {
            writer.HardBreak();
        } else if (child->tag == L"TD" || child->tag == L"TH") {
            if (cellSeen)
                writer.Blank();
            cellSeen = true;
            WriteChildren(*child, writer);
        } else if (IsBlock(child->tag)) {
            writer.SoftBreak();
            WriteChildren(*child, writer);
            writer.SoftBreak();
        } else {
            WriteChildren(*child, writer);
        }
    }
}

// scheme://authority of an address, or "" when it has none.
std::wstring Origin(const std::wstring& url)
{
    size_t scheme = url.find(L"://");
    if (scheme == std::wstring::npos)
        return L"";
    size_t path = url.find_first_of(L"/?#", scheme + 3);
    return path == std::wstring::npos ? url : url.substr(0, path);
}

bool HasScheme(const std::wstring& href)
{
    size_t p = 0;
    // "mailto:x" has a scheme. "a/b:c" stops at the '/' and does not.
    while (p < href.size() && (std::iswalnum(href[p]) || href[p] == L'+' || href[p] == L'-' || href[p] == L'.'))
        ++p;
    return p > 0 && p < href.size() && href[p] == L':' && std::iswalpha(href[0]);
}

// Removes "." and ".." segments of an absolute path.
std::wstring NormalisePath(const std::wstring& path)
{
    std::wstring out;
    size_t p = 0;
    while (p < path.size()) {
        // The search starts at p+1, so each segment keeps its leading slash. "/a/./b/../c" is read
        // as "/a", "/.", "/b", "/..", "/c" and becomes "/a/c".
        size_t slash = path.find(L'/', p + 1);
        std::wstring segment = path.substr(p, slash == std::wstring::npos ? std::wstring::npos : slash - p);
        p = slash == std::wstring::npos ? path.size() : slash;
        bool last = slash == std::wstring::npos;
        if (segment == L"/.") {
            // A final "/." or "/.." leaves a trailing slash, so "/a/b/.." gives "/a/".
            if (last)
                out += L'/';
        } else if (segment == L"/..") {
            size_t cut = out.rfind(L'/');
            // A ".." above the root empties the output, which then becomes "/".
            out.erase(cut == std::wstring::npos ? 0 : cut);
            if (last)
                out += L'/';
        } else {
            out += segment;
        }
    }
    return out.empty() ? L"/" : out;
}

}  // namespace

std::wstring HtmlDecodeEntities(const std::wstring& text)
{
    std::wstring out;
    for (size_t p = 0; p < text.size();) {
        wchar_t value = 0;
        // An '&' that starts no valid reference is copied unchanged.
        size_t length = text[p] == L'&' ? ReadReference(text, p, &value) : 0;
        if (length) {
            out += value;
            p += length;
        } else {
            out += text[p++];
        }
    }
    return out;
}

std::wstring HtmlInnerText(const HtmlNode& element)
{
    InnerTextWriter writer;
    WriteChildren(element, writer);
    return writer.Result();
}

std::wstring HtmlResolveUrl(const std::wstring& base, const std::wstring& href)
{
    std::wstring origin = Origin(base);
    // An href with a scheme, or a base with no origin, is returned unchanged.
    if (HasScheme(href) || origin.empty())
        return href;
    // A scheme-relative "//cdn.example/x" takes the base's scheme: "http:" + href.
    if (href.compare(0, 2, L"//") == 0)
        return origin.substr(0, origin.find(L"//")) + href;
    std::wstring rest = base.substr(origin.size());  // path, query and fragment
    std::wstring path = rest.substr(0, rest.find_first_of(L"?#"));
    if (path.empty())
        path = L"/";
    if (href.empty())
        return base.substr(0, base.find(L'#'));
    if (href[0] == L'#')
        return base.substr(0, base.find(L'#')) + href;
    if (href[0] == L'?')
        return origin + path + href;
    // Empty, '#' and '?' hrefs were answered above, so hrefPath is not empty and hrefPath[0] can
    // be read.
    size_t split = href.find_first_of(L"?#");
    std::wstring hrefPath = href.substr(0, split);
    std::wstring tail = split == std::wstring::npos ? L"" : href.substr(split);
    if (hrefPath[0] != L'/')
        hrefPath = path.substr(0, path.rfind(L'/') + 1) + hrefPath;
    return origin + NormalisePath(hrefPath) + tail;
}

std::wstring HtmlWiden(const std::string& utf8)
{
    if (utf8.empty())
        return L"";
    // The first call measures the length and the second converts into the sized buffer.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
    return wide;
}

std::string HtmlAnsi(const wchar_t* text)
{
    if (!text || !*text)
        return "";
    // A length of -1 includes the terminator in the count, and the resize below drops it.
    int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &ansi[0], length, nullptr, nullptr);
    ansi.resize(length - 1);
    return ansi;
}

BSTR HtmlBstr(const std::wstring& text)
{
    // Taking the length from the string keeps embedded nulls, and empty text yields an empty BSTR
    // that is not NULL.
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

HRESULT HtmlAnswerText(const std::wstring& text, BSTR* p)
{
    *p = text.empty() ? nullptr : HtmlBstr(text);
    // Empty text answers S_OK with NULL. Only a failed allocation for non-empty text gives
    // E_OUTOFMEMORY.
    return text.empty() || *p ? S_OK : E_OUTOFMEMORY;
}
