// Resource ids of VelsorSetupGuard.exe.
#pragma once

#define IDD_CLOSE_BROWSERS 101
#define IDC_GUARD_LOGO 1000
