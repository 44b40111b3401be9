// Name comparisons of the result parsers: tag and attribute names and a few
// keywords match whatever their case. Only the letters A-Z and a-z fold, so
// the comparison does not depend on the locale or the code page.
#pragma once

// 1 when both texts are present and equal ignoring ASCII case, else 0.
int EqualsNoCase(const char* a, const char* b);
