// CLinkCollector: reads the HTML text of a selection and collects the
// distinct web-site links of its anchors. Each entry pairs the address to
// open (the link) with the address the entry stands for (the target): for a
// redirect through a search engine or a jump script, the target is the
// address buried in the href. Internal to the class library.
#pragma once

#include "HtmlParser.h"

class CLinkCollector : public CHtmlParser {
public:
    // Derives the page's host from base, then parses len bytes of html at
    // once (len -1: html is NUL-terminated). The tokenizer only reads html.
    CLinkCollector(const char* html, int len, const char* base);
    ~CLinkCollector();

    int GetCount() const { return m_count; }
    int GetRelativeCount() const { return m_relativeCount; }
    int GetOtherSchemeCount() const { return m_otherSchemeCount; }
    // Entries the arrays hold before they grow (by 10 at a time).
    int GetCapacity() const { return m_capacity; }
    // NULL for an index outside 0 to count - 1.
    const char* GetLink(int i) const;
    const char* GetTarget(int i) const;

protected:
    void getTag(CCharSequence& name, int isEndTag) override;
    void getAttr(CCharSequence& name, CCharSequence* value) override;
    void endTag() override;
    void dropTag() override;

private:
    CLinkCollector(const CLinkCollector&) = delete;
    CLinkCollector& operator=(const CLinkCollector&) = delete;

    void SetHost(const char* base);
    void DecideLink(const char* href);
    const char* FindTargetStart(const char* href, const char** terminators) const;
    bool IsOwnHost(const char* text) const;
    void Classify(const char* link, const char* target);
    bool HasLink(const char* link) const;
    void Append(const char* link, const char* target);
    // false when memory runs out; nothing changes then.
    bool Grow();
    void FreeHref();
    void Release();

    int m_relativeCount;
    int m_otherSchemeCount;
    int m_count;
    int m_capacity;
    char** m_links;
    char** m_targets;
    char* m_href;
    int m_inAnchor;
    char* m_host;
    int m_hostLength;
    bool m_outOfMemory;
};
