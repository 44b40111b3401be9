// The page a hosted control shows: a document whose frames collection holds
// named frame windows (IHTMLWindow2: name, and navigate recorded), so that
// the bar's refresh of its body frame can be seen.
//
//     BarPage page({"gtop", "gbody"});
//     ... the bar refreshes its body frame ...
//     EXPECT_EQ(1u, page.FrameNavigations(1).size());
#pragma once

#include <windows.h>
#include <mshtml.h>

#include <string>
#include <vector>

#include "html/HtmlDocument.h"

class FrameWindow;

class BarPage {
public:
    explicit BarPage(const std::vector<std::string>& frameNames = { "gtop", "gbody" });
    BarPage(const BarPage&) = delete;
    BarPage& operator=(const BarPage&) = delete;

    // The document, borrowed.
    IDispatch* Document();
    // Frames of these names from now on, in order (the ones before stay in
    // the page's pool).
    void SetFrameNames(const std::vector<std::string>& frameNames);
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    // The addresses frame i was navigated to, in order.
    const std::vector<std::string>& FrameNavigations(int i) const;
    void ClearNavigations();

    ::testing::AssertionResult AllReleased() const { return m_page.AllReleased(); }

private:
    HtmlDocument m_page;
    std::vector<FrameWindow*> m_frames;
};
