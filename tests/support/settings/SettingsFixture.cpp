#include "settings/SettingsFixture.h"

// Defines SettingsFixture's static s_now, which static storage starts at zero.
long SettingsFixture::s_now;
