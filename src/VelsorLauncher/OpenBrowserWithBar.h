// Opens a new browser through its automation interface: navigated to the
// address, with the bar shown, made visible.
#pragma once

// 1 when the browser was navigated, shown the bar and made visible; 0 when
// the sequence stopped early. A browser that was created but not made
// visible is asked to quit: hidden, nobody could ever close it.
int OpenBrowserWithBar(const char* address);
