// The message boxes of the bar's dialogs. Texts and captions are numbers of
// the library's string table.
#pragma once

#include <windows.h>

// Caption of input errors and of most questions: "Notice".
const int kNoticeCaption = 70;

// The text of a number, "" when the table has none.
const char* MessageText(int id);

// A message box of the table's text and caption; the button pressed, 0
// without texts.
int ShowMessage(HWND owner, int textId, int captionId, UINT flags);

// An input error or refusal: the text captioned "Notice" with the
// exclamation icon.
void ShowNotice(HWND owner, int textId);

// A file the user's change could not be written to, reported as the
// collection files are: the text captioned "Velsor Error".
void ShowFileError(HWND owner, int textId);

// A command found what it was chosen on gone by the time it would act (a
// view let go, an item no longer there): nothing was done, and the user is
// told to choose it again.
void TellChoiceGone(HWND owner);

// A Yes/No question with the exclamation icon and No as the default button.
// Of the answers only No declines; a box that could not be shown declines
// too, so that nothing is done unasked.
bool Confirmed(HWND owner, int textId, int captionId);
