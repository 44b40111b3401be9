// Fixed texts of the bar object.
#pragma once

// The maker's web host: the home address an item menu falls back on, and the
// base of the new-version page.
inline constexpr char kMakerWebHost[] = "http://velsor.example";

// The window class of every bar window of the process.
inline constexpr char kBarWindowClass[] = "VelsorBarInternetExplorerClass";
