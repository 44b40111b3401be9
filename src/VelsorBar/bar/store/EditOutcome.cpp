/*
 * Maps each edit outcome to a reply by indexing a table kept in the enum's order, and turns the
 * reply's message into what the user sees. ReportEdit chooses the prompt from the message alone.
 * ReportIndexEdit swaps in its own notice for the cannot-save case and otherwise passes through to
 * ReportEdit.
 */
#include "store/EditOutcome.h"

#include "CString.h"
#include "Messages.h"
#include "dialogs/Prompts.h"

namespace {

// String-table numbers, given to the prompt helpers and MessageText.
enum {
    kMsgErrorCaption = 8,
    kMsgIndexNotUpdated = 65,
    kMsgCannotSave = 76,
    kMsgFileUnreadable = 110,
    kMsgListChanged = 111,
};

// One row per outcome, in the order of EditOutcome.
const EditReply kReplies[] = {
    { 0, 1, ShownAfterEdit::kFile },                         // kWritten
    { kMsgListChanged, -1, ShownAfterEdit::kFile },          // kGone
    { kMsgFileUnreadable, 0, ShownAfterEdit::kAsBefore },    // kUnreadable
    { kMsgCannotSave, -1, ShownAfterEdit::kChange },         // kNotWritten
    { kMsgFileUnreadable, 0, ShownAfterEdit::kAsBefore },    // kBusy
    { kMsgListChanged, -1, ShownAfterEdit::kFile },          // kChanged
    { 0, -1, ShownAfterEdit::kFile },                        // kUnchanged
    { kMsgListChanged, -1, ShownAfterEdit::kIndex },         // kNotListed
    { kMsgListChanged, -1, ShownAfterEdit::kFile },          // kHeldDropped
};
// A row added or left out without a matching outcome fails the build, since ReplyTo indexes the
// table by the outcome's value unchecked.
static_assert(sizeof kReplies / sizeof kReplies[0] == static_cast<size_t>(EditOutcome::kHeldDropped) + 1,
              "a reply for every outcome");

}  // namespace

const EditReply& ReplyTo(EditOutcome outcome)
{
    return kReplies[static_cast<size_t>(outcome)];
}

void ReportEdit(HWND owner, EditOutcome outcome, const char* path)
{
    // The choice goes by the message, not the outcome: kUnreadable and kBusy share one text, and
    // kGone, kChanged, kNotListed and kHeldDropped share another.
    switch (ReplyTo(outcome).message) {
    case kMsgCannotSave:
        ShowFileError(owner, kMsgCannotSave);
        return;
    case kMsgListChanged:
        ShowNotice(owner, kMsgListChanged);
        return;
    // Only this text names the file, so the user learns which of several files could not be read.
    case kMsgFileUnreadable: {
        CString text;
        text.Format("%s  -  %s", MessageText(kMsgFileUnreadable), path);
        MessageBoxA(CMessages::BoxOwner(owner), text.Text(), MessageText(kMsgErrorCaption), MB_OK);
        return;
    }
    // Message 0 (kWritten, kUnchanged) tells nothing.
    default:
        return;
    }
}

void ReportIndexEdit(HWND owner, EditOutcome outcome, const char* path)
{
    // For "index.txt" a failed write gets the index-not-updated notice instead of the file error;
    // every other outcome is told as for any file.
    if (ReplyTo(outcome).message == kMsgCannotSave) {
        ShowNotice(owner, kMsgIndexNotUpdated);
        return;
    }
    ReportEdit(owner, outcome, path);
}
