// In-place decoding of address text taken from a page: percent escapes,
// '+' as a blank and, in the first form, the entity "&amp;" as '&'. The
// output is never longer than the input. A NULL text is left alone.
#pragma once

void UnescapeUrl(char* text);
// The same without the "&amp;" rule: an '&' is always kept as it stands.
void UnescapeUrlKeepAmp(char* text);
