// Builds the document double's tree: a small tokenizer and the few tree rules
// of Internet Explorer that fixture pages rely on (see HtmlNode.h).
#include "HtmlNode.h"

#include <algorithm>
#include <cwctype>
#include <initializer_list>

namespace {

using Names = std::initializer_list<const wchar_t*>;

// Exact, case-sensitive comparison, so tags must already be upper case.
bool OneOf(const std::wstring& tag, Names names)
{
    for (const wchar_t* name : names)
        if (tag == name)
            return true;
    return false;
}

// A void tag, like a self-closing one, is attached to the tree but never opened, so what follows
// it becomes its sibling.
const Names kVoid = { L"AREA", L"BASE", L"BASEFONT", L"BGSOUND", L"BR", L"COL", L"EMBED", L"FRAME", L"HR",
                      L"IMG", L"INPUT", L"ISINDEX", L"KEYGEN", L"LINK", L"META", L"PARAM", L"SOURCE", L"TRACK", L"WBR" };
// These go into HEAD only until the body begins; after that they are placed in the body like any
// other tag.
const Names kHeadContent = { L"TITLE", L"META", L"LINK", L"STYLE", L"SCRIPT", L"BASE" };
const Names kRawText = { L"SCRIPT", L"STYLE" };
// Start tags that end an open P. For example, in <p>a<div>b the DIV becomes a sibling of the P
// rather than its child.
const Names kClosesP = { L"ADDRESS", L"BLOCKQUOTE", L"CENTER", L"DD", L"DIR", L"DIV", L"DL", L"DT", L"FIELDSET",
                         L"FORM", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"HR", L"LI", L"MENU", L"OL", L"P",
                         L"PRE", L"TABLE", L"UL" };
// An end tag does not close an element outside the table cell or table it
// stands in.
const Names kEndTagBoundary = { L"TABLE", L"TD", L"TH", L"BODY", L"HTML" };
// The end tag of a table or of one of its parts closes the cells and rows
// still open inside it, but not an enclosing table.
const Names kTableParts = { L"TABLE", L"TBODY", L"THEAD", L"TFOOT", L"TR", L"TD", L"TH" };

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f';
}

// Any other character ends a tag name, so <a.b> gives tag A.
bool IsNameChar(wchar_t c)
{
    return std::iswalnum(c) || c == L':' || c == L'-' || c == L'_';
}

// ASCII letters only: in "< 3" or "<é" the '<' stays text.
bool IsLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// Single pass: each Read member moves m_pos past one token and hands it to an On member. The On
// member places it against the open-element stack m_open and the mode m_mode.
class HtmlTreeBuilder {
public:
    explicit HtmlTreeBuilder(const std::wstring& source) : m_src(source) {}
    HtmlTree Build();

private:
    // The mode only moves forward: BeforeHead goes to InHead or straight to InBody, InHead and
    // AfterHead alternate, and InBody is never left.
    enum Mode { BeforeHead, InHead, AfterHead, InBody };

    bool MarkupAt(size_t p) const;
    void ReadComment();
    void ReadDeclaration();
    void ReadEndTag();
    void ReadStartTag();
    void ReadText();
    size_t SkipSpace(size_t p) const;
    size_t ReadName(size_t p, std::wstring* name) const;
    size_t ReadAttribute(size_t p, HtmlNode* element) const;

    void OnStartTag(std::unique_ptr<HtmlNode> element, size_t at, bool empty);
    void OnEndTag(const std::wstring& name, size_t at);
    void OnText(size_t begin, size_t end);
    void OnComment(size_t begin, size_t end);
    void Finish();

    static std::unique_ptr<HtmlNode> Implied(const wchar_t* tag, size_t at);
    HtmlNode* Current() const { return m_open.empty() ? nullptr : m_open.back(); }
    HtmlNode* Append(std::unique_ptr<HtmlNode> node);
    void AppendElement(std::unique_ptr<HtmlNode> element, bool empty);
    void PopTo(size_t depth, size_t at);
    int FindOpen(Names names, Names boundaries) const;
    bool IsOpen(const HtmlNode* node) const;
    void EnsureHtml(size_t at);
    void EnsureHead(size_t at);
    void EnterBody(size_t at, std::unique_ptr<HtmlNode> body);
    void PrepareBodyContent(size_t at);
    void CloseImplied(const std::wstring& tag, size_t at);
    void AddImpliedTitle();

    // Held by reference, so the builder must not outlive the source; HtmlBuildTree uses it as a
    // temporary.
    const std::wstring& m_src;
    size_t m_pos = 0;
    Mode m_mode = BeforeHead;
    // m_html owns the whole tree. m_head, m_body and every entry of m_open point into it.
    std::unique_ptr<HtmlNode> m_html;
    HtmlNode* m_head = nullptr;
    HtmlNode* m_body = nullptr;
    // Open elements, the outermost at index 0. An index here is the depth that PopTo takes.
    std::vector<HtmlNode*> m_open;
};

HtmlTree HtmlTreeBuilder::Build()
{
    while (m_pos < m_src.size()) {
        // The comment test comes first so that "<!--" is not taken for a declaration. The other
        // tests match MarkupAt, which decides where ReadText stops.
        if (m_src.compare(m_pos, 4, L"<!--") == 0)
            ReadComment();
        else if (m_src[m_pos] == L'<' && m_pos + 2 < m_src.size() && m_src[m_pos + 1] == L'/' && IsLetter(m_src[m_pos + 2]))
            ReadEndTag();
        else if (m_src[m_pos] == L'<' && m_pos + 1 < m_src.size() && IsLetter(m_src[m_pos + 1]))
            ReadStartTag();
        else if (m_src[m_pos] == L'<' && m_pos + 1 < m_src.size() && (m_src[m_pos + 1] == L'!' || m_src[m_pos + 1] == L'?'))
            ReadDeclaration();
        else
            ReadText();
    }
    Finish();
    HtmlTree tree;
    tree.source = m_src;
    tree.root = std::move(m_html);
    return tree;
}

bool HtmlTreeBuilder::MarkupAt(size_t p) const
{
    if (m_src[p] != L'<' || p + 1 >= m_src.size())
        return false;
    wchar_t next = m_src[p + 1];
    if (IsLetter(next) || next == L'!' || next == L'?')
        return true;
    return next == L'/' && p + 2 < m_src.size() && IsLetter(m_src[p + 2]);
}

void HtmlTreeBuilder::ReadComment()
{
    size_t begin = m_pos;
    // The search starts after "<!--", so "<!-->" is not closed by its own dashes. An unclosed
    // comment runs to the end of the source.
    size_t close = m_src.find(L"-->", m_pos + 4);
    m_pos = close == std::wstring::npos ? m_src.size() : close + 3;
    OnComment(begin, m_pos);
}

void HtmlTreeBuilder::ReadDeclaration()
{
    // Doctypes and processing instructions are skipped; no node is made for them.
    size_t close = m_src.find(L'>', m_pos);
    m_pos = close == std::wstring::npos ? m_src.size() : close + 1;
}

void HtmlTreeBuilder::ReadEndTag()
{
    size_t at = m_pos;
    std::wstring name;
    // Only the name counts; anything between it and '>' is ignored.
    size_t p = ReadName(m_pos + 2, &name);
    size_t close = m_src.find(L'>', p);
    m_pos = close == std::wstring::npos ? m_src.size() : close + 1;
    OnEndTag(Upper(name), at);
}

void HtmlTreeBuilder::ReadStartTag()
{
    size_t at = m_pos;
    auto element = std::make_unique<HtmlNode>();
    size_t p = ReadName(m_pos + 1, &element->tag);
    element->tag = Upper(element->tag);
    bool selfClosing = false;
    for (;;) {
        p = SkipSpace(p);
        if (p >= m_src.size())
            break;
        if (m_src[p] == L'>') {
            ++p;
            break;
        }
        // "/>" counts only where an attribute would start. <br/> is self-closing, but in <a
        // href=x/> the unquoted value is "x/" and the A stays open.
        if (m_src.compare(p, 2, L"/>") == 0) {
            selfClosing = true;
            p += 2;
            break;
        }
        p = ReadAttribute(p, element.get());
    }
    m_pos = p;
    // Content begins after '>'. innerEnd is set again when the element is popped.
    element->innerBegin = element->innerEnd = m_pos;
    std::wstring tag = element->tag;
    bool empty = selfClosing || OneOf(tag, kVoid);
    OnStartTag(std::move(element), at, empty);
    // Raw text is read only when the SCRIPT or STYLE was actually opened.
    if (empty || !OneOf(tag, kRawText) || Current() == nullptr || Current()->tag != tag)
        return;
    // Raw text: everything up to the matching end tag, markup or not.
    size_t end = m_pos;
    std::wstring closing = L"</" + tag;
    // The match ignores case and stops at the first "</SCRIPT", even inside a script string. m_pos
    // is left on that end tag, so the next loop reads it.
    while (end < m_src.size() && Upper(m_src.substr(end, closing.size())) != closing)
        ++end;
    OnText(m_pos, end);
    m_pos = end;
}

void HtmlTreeBuilder::ReadText()
{
    // The first character is always taken, so a lone '<' as in "a < b" joins the text and the loop
    // always advances.
    size_t begin = m_pos++;
    while (m_pos < m_src.size() && !MarkupAt(m_pos))
        ++m_pos;
    OnText(begin, m_pos);
}

size_t HtmlTreeBuilder::SkipSpace(size_t p) const
{
    while (p < m_src.size() && IsSpace(m_src[p]))
        ++p;
    return p;
}

size_t HtmlTreeBuilder::ReadName(size_t p, std::wstring* name) const
{
    size_t begin = p;
    while (p < m_src.size() && IsNameChar(m_src[p]))
        ++p;
    *name = m_src.substr(begin, p - begin);
    return p;
}

size_t HtmlTreeBuilder::ReadAttribute(size_t p, HtmlNode* element) const
{
    size_t begin = p;
    // A name runs to a space, '=' or '>', and keeps its case.
    while (p < m_src.size() && !IsSpace(m_src[p]) && m_src[p] != L'=' && m_src[p] != L'>')
        ++p;
    if (p == begin)  // a stray '=' or '/'
        return p + 1;
    std::wstring name = m_src.substr(begin, p - begin);
    std::wstring value;
    // With no '=', the value is empty and p stays just after the name.
    size_t q = SkipSpace(p);
    if (q < m_src.size() && m_src[q] == L'=') {
        q = SkipSpace(q + 1);
        if (q < m_src.size() && (m_src[q] == L'"' || m_src[q] == L'\'')) {
            // An unclosed quote takes the value to the end of the source.
            size_t close = m_src.find(m_src[q], q + 1);
            size_t end = close == std::wstring::npos ? m_src.size() : close;
            value = m_src.substr(q + 1, end - q - 1);
            p = close == std::wstring::npos ? end : end + 1;
        } else {
            size_t end = q;
            while (end < m_src.size() && !IsSpace(m_src[end]) && m_src[end] != L'>')
                ++end;
            value = m_src.substr(q, end - q);
            p = end;
        }
    }
    // Duplicates are all kept in order, and values are stored undecoded.
    element->attributes.emplace_back(name, value);
    return p;
}

std::unique_ptr<HtmlNode> HtmlTreeBuilder::Implied(const wchar_t* tag, size_t at)
{
    auto node = std::make_unique<HtmlNode>();
    node->tag = tag;
    node->implied = true;
    // An implied element begins, and for now ends, at the offset of the token that implied it.
    node->innerBegin = node->innerEnd = at;
    return node;
}

HtmlNode* HtmlTreeBuilder::Append(std::unique_ptr<HtmlNode> node)
{
    // Needs an open element; each caller first runs EnsureHtml or PrepareBodyContent, or checks
    // Current itself.
    HtmlNode* parent = Current();
    node->parent = parent;
    parent->children.push_back(std::move(node));
    return parent->children.back().get();
}

void HtmlTreeBuilder::AppendElement(std::unique_ptr<HtmlNode> element, bool empty)
{
    HtmlNode* added = Append(std::move(element));
    if (!empty)
        m_open.push_back(added);
}

// Ends every open element above depth at the given source offset.
void HtmlTreeBuilder::PopTo(size_t depth, size_t at)
{
    // The element at index depth is closed too. With [HTML, BODY, P], PopTo(2, at) closes only the
    // P.
    while (m_open.size() > depth) {
        m_open.back()->innerEnd = at;
        m_open.pop_back();
    }
}

int HtmlTreeBuilder::FindOpen(Names names, Names boundaries) const
{
    // Names are tested before boundaries, so </TABLE> finds the TABLE itself. The result is -1
    // when a boundary comes first or no match is open.
    for (int i = static_cast<int>(m_open.size()) - 1; i >= 0; --i) {
        if (OneOf(m_open[i]->tag, names))
            return i;
        if (OneOf(m_open[i]->tag, boundaries))
            return -1;
    }
    return -1;
}

bool HtmlTreeBuilder::IsOpen(const HtmlNode* node) const
{
    return std::find(m_open.begin(), m_open.end(), node) != m_open.end();
}

void HtmlTreeBuilder::EnsureHtml(size_t at)
{
    if (!m_html) {
        m_html = Implied(L"HTML", at);
        m_open.push_back(m_html.get());
    } else if (m_open.empty()) {
        // After </HTML> has emptied the stack, HTML is reopened so later content still lands in
        // the root.
        m_open.push_back(m_html.get());  // content after </HTML>
    }
}

void HtmlTreeBuilder::EnsureHead(size_t at)
{
    if (m_mode == BeforeHead) {
        m_head = Append(Implied(L"HEAD", at));
        m_open.push_back(m_head);
    } else if (m_mode == AfterHead) {
        // A head tag after </HEAD> reopens the head, as long as the body has not begun.
        m_open.push_back(m_head);  // head content after </HEAD>
    }
    m_mode = InHead;
}

void HtmlTreeBuilder::EnterBody(size_t at, std::unique_ptr<HtmlNode> body)
{
    if (m_mode == InHead)
        PopTo(std::find(m_open.begin(), m_open.end(), m_head) - m_open.begin(), at);
    if (!m_head)
        m_head = Append(Implied(L"HEAD", at));
    m_body = Append(body ? std::move(body) : Implied(L"BODY", at));
    m_open.push_back(m_body);
    m_mode = InBody;
}

void HtmlTreeBuilder::PrepareBodyContent(size_t at)
{
    EnsureHtml(at);
    if (m_mode != InBody) {
        EnterBody(at, nullptr);
    } else if (!IsOpen(m_body)) {  // content after </BODY>
        // Keeps only HTML open and reopens the same BODY, so no second body is made.
        PopTo(1, at);
        m_open.push_back(m_body);
    }
}

void HtmlTreeBuilder::CloseImplied(const std::wstring& tag, size_t at)
{
    int open = -1;
    // A P is closed only when no table cell, BUTTON, OBJECT or BODY lies between it and the top.
    if (OneOf(tag, kClosesP) && (open = FindOpen({ L"P" }, { L"TABLE", L"TD", L"TH", L"BUTTON", L"OBJECT", L"BODY" })) >= 0)
        PopTo(open, at);
    if (tag == L"LI")
        open = FindOpen({ L"LI" }, { L"UL", L"OL", L"MENU", L"DIR", L"TABLE", L"TD", L"TH", L"BODY" });
    else if (tag == L"DT" || tag == L"DD")
        open = FindOpen({ L"DT", L"DD" }, { L"DL", L"TABLE", L"TD", L"TH", L"BODY" });
    else if (tag == L"TD" || tag == L"TH")
        open = FindOpen({ L"TD", L"TH" }, { L"TR", L"TABLE", L"BODY" });
    else if (tag == L"TR")
        open = FindOpen({ L"TR" }, { L"TBODY", L"THEAD", L"TFOOT", L"TABLE", L"BODY" });
    else if (tag == L"TBODY" || tag == L"THEAD" || tag == L"TFOOT")
        open = FindOpen({ L"TBODY", L"THEAD", L"TFOOT" }, { L"TABLE", L"BODY" });
    else if (tag == L"OPTION")
        open = FindOpen({ L"OPTION" }, { L"SELECT", L"OPTGROUP", L"BODY" });
    else
        return;
    if (open >= 0)
        PopTo(open, at);
}

void HtmlTreeBuilder::OnStartTag(std::unique_ptr<HtmlNode> element, size_t at, bool empty)
{
    const std::wstring tag = element->tag;
    if (tag == L"HTML") {
        // Only the first HTML start tag is used; later ones are dropped along with their
        // attributes.
        if (!m_html) {
            m_html = std::move(element);
            m_open.push_back(m_html.get());
        }
        return;
    }
    EnsureHtml(at);
    if (tag == L"HEAD") {
        // A HEAD after the head has begun, and a BODY once in the body, are ignored.
        if (m_mode == BeforeHead) {
            m_head = Append(std::move(element));
            m_open.push_back(m_head);
            m_mode = InHead;
        }
        return;
    }
    if (tag == L"BODY") {
        if (m_mode != InBody)
            EnterBody(at, std::move(element));
        return;
    }
    if (m_mode != InBody && OneOf(tag, kHeadContent)) {
        EnsureHead(at);
        AppendElement(std::move(element), empty);
        return;
    }
    // The body is opened before CloseImplied so that its searches run inside it.
    PrepareBodyContent(at);
    CloseImplied(tag, at);
    AppendElement(std::move(element), empty);
}

void HtmlTreeBuilder::OnEndTag(const std::wstring& name, size_t at)
{
    if (name == L"HTML" || name == L"BODY") {
        // No boundary: </BODY> closes everything above the body, and </HTML> empties the stack.
        int open = FindOpen({ name.c_str() }, {});
        if (open >= 0)
            PopTo(open, at);
        return;
    }
    if (name == L"HEAD") {
        if (m_mode == InHead) {
            PopTo(std::find(m_open.begin(), m_open.end(), m_head) - m_open.begin(), at);
            m_mode = AfterHead;
        }
        return;
    }
    // A table part's end tag closes the open cells and rows above it, as </TR> closes its TD.
    // Other end tags stop at a cell or table, so a </DIV> inside a TD leaves a DIV outside it
    // open. An unmatched end tag is ignored.
    int open = OneOf(name, kTableParts) ? FindOpen({ name.c_str() }, { L"TABLE", L"BODY" })
                                        : FindOpen({ name.c_str() }, kEndTagBoundary);
    if (open >= 0)
        PopTo(open, at);
}

void HtmlTreeBuilder::OnText(size_t begin, size_t end)
{
    if (begin == end)
        return;
    auto node = std::make_unique<HtmlNode>();
    node->kind = HtmlNode::Text;
    node->text = m_src.substr(begin, end - begin);
    if (m_mode == InHead && Current() != m_head) {  // inside TITLE, SCRIPT or STYLE
        Append(std::move(node));
        return;
    }
    bool blank = std::all_of(node->text.begin(), node->text.end(), IsSpace);
    // Blank text is dropped unless the body is open, as between head tags or after </BODY>. Other
    // text before the body starts it, closing the head.
    if (blank && !(m_mode == InBody && IsOpen(m_body)))
        return;
    PrepareBodyContent(begin);
    Append(std::move(node));
}

void HtmlTreeBuilder::OnComment(size_t begin, size_t end)
{
    // Dropped only when nothing is open: before the first tag, or after </HTML>.
    if (!Current())
        return;
    auto node = std::make_unique<HtmlNode>();
    node->kind = HtmlNode::Comment;
    node->text = m_src.substr(begin, end - begin);
    Append(std::move(node));
}

void HtmlTreeBuilder::Finish()
{
    size_t end = m_src.size();
    EnsureHtml(end);
    // A source without body content still gets an empty implied BODY. Every element left open ends
    // at the end of the source.
    if (m_mode != InBody)
        EnterBody(end, nullptr);
    PopTo(0, end);
    AddImpliedTitle();
}

void HtmlTreeBuilder::AddImpliedTitle()
{
    // m_head is never null here because EnterBody always makes one.
    for (const auto& child : m_head->children)
        if (child->Is(L"TITLE"))
            return;
    // When the head has no TITLE, an empty implied one is added as its first child.
    auto title = Implied(L"TITLE", m_head->innerBegin);
    title->parent = m_head;
    m_head->children.insert(m_head->children.begin(), std::move(title));
}

}  // namespace

HtmlTree HtmlBuildTree(const std::wstring& source)
{
    return HtmlTreeBuilder(source).Build();
}
