// How one change to a user's file ended, and what follows from it: what the
// user is told, the result the operation gives, and what the list on screen
// shows afterwards. The bar's view and the organisers follow the same
// table, so that an edit reads the same wherever it is made.
#pragma once

#include <windows.h>

// (The replies to them are a table in this order.)
enum class EditOutcome {
    kWritten,     // the change is in the file
    kGone,        // the item to change is no longer in the file: nothing written
    kUnreadable,  // the file exists but cannot be read now: nothing written over it
    kNotWritten,  // the file could not be written: the previous one stays whole
    kBusy,        // another bar kept the lock: nothing read or written
    kChanged,     // the file is no longer what the whole list was made from: nothing written
    kUnchanged,   // nothing needed changing (a site to remove is gone already): nothing written
    kNotListed,   // the category's file is no longer listed in "index.txt": nothing written
    kHeldDropped, // written, but a change held from a failed write no longer applied and was left out
};

// What the list on screen shows after the edit.
enum class ShownAfterEdit {
    kAsBefore,  // what it showed before: the file could not be read now
    kFile,      // the file as written, or as it is now when nothing was written
    kChange,    // the change, though the file could not take it: it stays in memory
    kIndex,     // the Index as "index.txt" lists it now
};

struct EditReply {
    // The text told (a string-table number), 0 for none.
    int message;
    // 1: the change reached the file; -1: it did not, and the list now
    // shows something else (the file or the Index as it is, or the change
    // held in memory only); 0: nothing changed.
    int result;
    ShownAfterEdit shown;
};

const EditReply& ReplyTo(EditOutcome outcome);

// Tells the user, owned by owner, what the reply says of the outcome: the
// file at path cannot be read now (or another bar kept the lock); it, or
// the Index, changed meanwhile and is shown as it is; or it could not be
// written (unable to save).
void ReportEdit(HWND owner, EditOutcome outcome, const char* path);

// The same for "index.txt", which could not be written when the index is
// not updated.
void ReportIndexEdit(HWND owner, EditOutcome outcome, const char* path);
