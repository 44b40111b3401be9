// The patch download's progress dialog and its picture.
#pragma once

#define IDD_PATCH_PROGRESS 134
#define IDB_PATCH_PICTURE 163
#define IDC_PATCH_PICTURE 1034
#define IDC_PATCH_PROGRESS 1037
