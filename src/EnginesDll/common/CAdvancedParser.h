// Turns the fine-grained callbacks of the HTML tokenizer into three events a
// result parser acts on: a whole tag with its attributes, a run of text and a
// comment. Result parsers derive from it and override OnTag and OnText.
#pragma once

#include "HtmlParser.h"
#include "PluginApi.h"

class VELSOR_PLUGIN_API CAdvancedParser : public CHtmlParser {
public:
    enum { MaxAttributes = 10 };

    CAdvancedParser();
    virtual ~CAdvancedParser();

    // A parser owns the copies its pointers refer to: a copy would free them twice.
    CAdvancedParser(const CAdvancedParser&) = delete;
    CAdvancedParser& operator=(const CAdvancedParser&) = delete;

protected:
    void getText(CCharSequence& text) override;
    void getComment(CCharSequence& text) override;
    void getTag(CCharSequence& name, int closing) override;
    void endTag() override;
    void dropTag() override;
    void getAttr(CCharSequence& name, CCharSequence* value) override;

    // The events. During OnTag the tag name, the closing flag and the
    // attribute slots describe the tag. The text given to OnText and
    // OnComment may be changed in place but not kept; it may be NULL.
    virtual void OnTag();
    virtual void OnText(char* text);
    virtual void OnComment(char* text);

    // Helpers for the events of derived parsers.
    // 1 when the current tag's name equals name, ignoring case.
    int IsTag(const char* name) const;
    int IsClosing() const { return m_closing; }
    int IsOpening() const { return !m_closing; }
    // Name and value of slot i (NULL outside 0..count-1 or when absent).
    const char* AttrName(int i) const;
    char* AttrValue(int i) const;
    // 1 when slot i is named name (ignoring case) and has a value: an
    // attribute written without a value counts as absent.
    int AttrIs(int i, const char* name) const;

    char* m_tagName;
    int m_attrCount;
    int m_closing;
    char* m_attributes[MaxAttributes][2];
    int m_inTag;

private:
    void FreeAttributes();
};
