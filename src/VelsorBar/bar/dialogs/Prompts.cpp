/*
 * Lets the dialogs show texts and captions by their string-table number through CMessages. When
 * the table instance is missing, each function falls back quietly: MessageText gives empty text
 * and ShowMessage answers 0, which Confirmed takes as a refusal.
 */
#include "dialogs/Prompts.h"

#include "Messages.h"

namespace {

const int kErrorCaption = 8;
const int kMsgChoiceGone = 112;

}  // namespace

const char* MessageText(int id)
{
    CMessages* messages = CMessages::Instance(NULL);
    const char* text = messages ? messages->GetMessageA(id) : NULL;
    // The result is never NULL, so callers can pass it straight to Windows calls such as
    // SetWindowTextA or a page title.
    return text ? text : "";
}

int ShowMessage(HWND owner, int textId, int captionId, UINT flags)
{
    CMessages* messages = CMessages::Instance(NULL);
    return messages ? messages->MsgBox(owner, textId, captionId, flags) : 0;
}

void ShowNotice(HWND owner, int textId)
{
    ShowMessage(owner, textId, kNoticeCaption, MB_OK | MB_ICONEXCLAMATION);
}

void ShowFileError(HWND owner, int textId)
{
    ShowMessage(owner, textId, kErrorCaption, MB_OK);
}

void TellChoiceGone(HWND owner)
{
    ShowNotice(owner, kMsgChoiceGone);
}

bool Confirmed(HWND owner, int textId, int captionId)
{
    int answer = ShowMessage(owner, textId, captionId, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    return answer != 0 && answer != IDNO;
}
