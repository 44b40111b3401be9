// Catches every message box and dialog that the calling thread opens while
// the catcher lives, records it and closes it with a button the test chose,
// so that no modal window can hang a test. Catchers nest: the innermost one
// alive catches. Pages of a property sheet are not caught (their sheet is).
//
// Every box and dialog caught must come up while the thread holds no turn on
// the bars' named mutex: one up meanwhile would freeze every other bar (of
// any browser window or process) that waits for its turn, until the user
// answers it. One that breaks the rule fails the test.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

struct CaughtBox {
    std::string text;     // the message (empty for a dialog that is not a message box)
    std::string caption;
    UINT icon = 0;        // MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION or 0
    std::string buttons;  // the box's buttons as "OK", "Yes|No", ... in their order
    int defaultButton = 0;  // id of the default button
    HWND owner = nullptr;
    bool isMessageBox = false;
    bool underBarsMutex = false;  // came up while this thread held the bars' mutex
};

class MsgBoxCatcher {
public:
    explicit MsgBoxCatcher(int button = IDOK);
    ~MsgBoxCatcher();
    MsgBoxCatcher(const MsgBoxCatcher&) = delete;
    MsgBoxCatcher& operator=(const MsgBoxCatcher&) = delete;

    // The button pressed on the boxes that follow (IDOK, IDYES, IDNO, ...).
    void SetButton(int button) { m_button = button; }
    // Buttons for the next boxes, one each, in order; then SetButton's again.
    void QueueButtons(std::vector<int> buttons) { m_queue = std::move(buttons); }
    // Called for a dialog that is not a message box, once it is initialised. The
    // handler must end the dialog; without one the dialog gets IDCANCEL.
    void SetDialogHandler(std::function<void(HWND)> handler) { m_dialogHandler = std::move(handler); }
    // Run once for the next message box, while it is up and before it is
    // answered: what reaches the box's modal loop meanwhile.
    void WhileNextBoxIsUp(std::function<void()> action) { m_whileUp = std::move(action); }

    const std::vector<CaughtBox>& Boxes() const { return m_boxes; }
    size_t Count() const { return m_boxes.size(); }
    void Clear() { m_boxes.clear(); }

private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    void OnDialog(HWND dialog);
    int NextButton();

    HHOOK m_hook = nullptr;
    MsgBoxCatcher* m_outer = nullptr;
    int m_button;
    std::vector<int> m_queue;
    std::function<void(HWND)> m_dialogHandler;
    std::function<void()> m_whileUp;
    std::vector<CaughtBox> m_boxes;
};
