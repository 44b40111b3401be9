#include "store/EditOutcome.h"

#include "CString.h"
#include "dialogs/Prompts.h"

namespace {

enum {
    kMsgErrorCaption = 8,
    kMsgIndexNotUpdated = 65,
    kMsgCannotSave = 76,
    kMsgFileUnreadable = 110,
    kMsgListChanged = 111,
};

const struct {
    EditOutcome outcome;
    EditReply reply;
} kReplies[] = {
    { EditOutcome::kWritten, { 0, 1, ShownAfterEdit::kFile } },
    { EditOutcome::kUnchanged, { 0, -1, ShownAfterEdit::kFile } },
    { EditOutcome::kGone, { kMsgListChanged, -1, ShownAfterEdit::kFile } },
    { EditOutcome::kChanged, { kMsgListChanged, -1, ShownAfterEdit::kFile } },
    { EditOutcome::kNotListed, { kMsgListChanged, -1, ShownAfterEdit::kIndex } },
    { EditOutcome::kUnreadable, { kMsgFileUnreadable, 0, ShownAfterEdit::kAsBefore } },
    { EditOutcome::kBusy, { kMsgFileUnreadable, 0, ShownAfterEdit::kAsBefore } },
    { EditOutcome::kNotWritten, { kMsgCannotSave, 0, ShownAfterEdit::kAsBefore } },
};

}  // namespace

const EditReply& ReplyTo(EditOutcome outcome)
{
    for (const auto& row : kReplies) {
        if (row.outcome == outcome)
            return row.reply;
    }
    // Every outcome has its row; an unknown one is taken as the worst.
    return kReplies[sizeof kReplies / sizeof kReplies[0] - 1].reply;
}

void ReportEdit(HWND owner, EditOutcome outcome, const char* path)
{
    switch (ReplyTo(outcome).message) {
    case kMsgCannotSave:
        ShowFileError(owner, kMsgCannotSave);
        return;
    case kMsgListChanged:
        ShowNotice(owner, kMsgListChanged);
        return;
    case kMsgFileUnreadable: {
        CString text;
        text.Format("%s  -  %s", MessageText(kMsgFileUnreadable), path);
        MessageBoxA(owner, text.Text(), MessageText(kMsgErrorCaption), MB_OK);
        return;
    }
    default:
        return;
    }
}

void ReportIndexEdit(HWND owner, EditOutcome outcome, const char* path)
{
    if (ReplyTo(outcome).message == kMsgCannotSave) {
        ShowNotice(owner, kMsgIndexNotUpdated);
        return;
    }
    ReportEdit(owner, outcome, path);
}
