// The test for a result row of a Fjarel page: its text begins with the
// result number, such as "12." followed by a blank.
#pragma once

// 1 when text begins with digits and points, at least one point among
// them, followed by a blank; also 1 for a text of two or more characters
// made only of digits and points. 0 for NULL and for shorter texts.
int IsResultNumber(const char* text);
