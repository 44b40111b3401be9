// The user's selection and the frames of a page of the document double:
//
//     HtmlDocument page(HtmlFixture(...), "http://www.site.example/a/b.html");
//     HtmlSelection selection(page);
//     selection.SelectText("<a href=\"http://other.example/\">x</a>");
//     ... code under test reads page.Document()->get_selection ...
//     EXPECT_TRUE(page.AllReleased());
//
// get_selection answers an IHTMLSelectionObject whose type is "None", "Text"
// or "Control". createRange of a text selection answers an IHTMLTxtRange whose
// htmlText is the markup given; that of a control selection answers an
// IHTMLControlRange, which has no IHTMLTxtRange. With frames enabled, the page
// answers get_frames (an IHTMLFramesCollection2 of the frames added) and
// QueryInterface(IOleContainer); EnumObjects(OLECONTF_EMBEDDINGS) lists one
// object per frame, answering IWebBrowser2 with the frame page's document as
// Document, and any other embeddings added.
//
// Every object lives in the page's pool, so page.AllReleased() covers them;
// a frame's document belongs to the frame page and its own pool.
#pragma once

#include "HtmlDocument.h"

#include <string>

enum class HtmlSelectionFault : unsigned {
    TypeFails = 1 << 0,         // the selection's get_type answers E_FAIL
    CreateRangeFails = 1 << 1,  // createRange answers E_FAIL
    HtmlTextFails = 1 << 2,     // the text range's get_htmlText answers E_FAIL
    HtmlTextMissing = 1 << 3,   // get_htmlText answers S_OK with a NULL BSTR
    EnumObjectsFails = 1 << 4,  // the container's EnumObjects answers E_FAIL
    TypeMissing = 1 << 5,       // get_type answers S_OK with a NULL BSTR
};

class HtmlSelectionState;

class HtmlSelection {
public:
    // Until a Select call the page answers get_selection with E_NOTIMPL; until
    // frames are enabled, get_frames and IOleContainer fail as well.
    explicit HtmlSelection(HtmlDocument& page);
    HtmlSelection(const HtmlSelection&) = delete;
    HtmlSelection& operator=(const HtmlSelection&) = delete;

    void SelectNone();
    // html: the selected markup as UTF-8 text, handed out unchanged.
    void SelectText(const std::string& html);
    void SelectControl();

    // Gives the page its frames collection (no frames yet) and, when
    // withContainer, the IOleContainer of its embeddings.
    void EnableFrames(bool withContainer = true);
    // One more frame showing frame's document (enables frames when needed).
    // The frame page must live as long as this page is read.
    void AddFrame(HtmlDocument& frame);
    // A frame whose browser answers Document with S_OK and NULL.
    void AddEmptyFrame();
    // An embedded object that is no browser (answers IUnknown only).
    void AddEmbedding();

    void Inject(HtmlSelectionFault fault);

private:
    HtmlDocument& m_page;
    HtmlSelectionState* m_state;
};
