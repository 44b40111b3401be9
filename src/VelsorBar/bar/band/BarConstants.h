// Fixed texts of the bar object.
#pragma once

// The named mutex every bar object makes or opens: page collection and the
// updater run hold it, and the setup guard looks for it to learn whether a
// bar is alive.
inline constexpr char kBarMutexName[] = "vlxK4471-barlock908172vlx";

// The maker's web host: the home address an item menu falls back on, and the
// base of the new-version page.
inline constexpr char kMakerWebHost[] = "http://velsor.example";

// The window class of every bar window of the process.
inline constexpr char kBarWindowClass[] = "VelsorBarInternetExplorerClass";
