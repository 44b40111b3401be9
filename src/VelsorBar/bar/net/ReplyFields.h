// The service's check reply: lines of "name: value", either as the HTTP
// response headers or as the response body. Only the first block of lines
// counts; the first empty line ends it.
#pragma once

// The value of the field, white space trimmed at both ends, in a new buffer
// the caller frees with delete[]; NULL when the field is not in the first
// block (or either argument is NULL or empty). The name is compared without
// regard to case and must start the line, followed at once by the colon.
char* FindReplyField(const char* reply, const char* name);

// 1 when the reply's "Velsor_id" begins with "0" (the service accepted the
// client), else 0.
int IsReplyOk(const char* reply);
