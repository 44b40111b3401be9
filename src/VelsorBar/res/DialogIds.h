// Numbers of the bar's dialog templates, their controls and their pictures.
// Shared by Dialogs.rc and the dialog code; the numbers are fixed, the names
// are ours. Control numbers repeat across templates, so each name carries
// its template's prefix.
#pragma once

// Templates.
#define IDD_SAVED_SEARCH 109
#define IDD_ORGANIZE_COLLECTION 111
#define IDD_EDIT_ITEM 114
#define IDD_ORGANIZE_INDEX 115
#define IDD_CATEGORY_NAME 116
#define IDD_ADD_TO_INDEX 120
#define IDD_SELECT_CATEGORY 121
#define IDD_ENGINES_UPDATE 123
#define IDD_ABOUT 124

// Pictures.
#define IDB_ENGINES_UPDATE 160
#define IDB_LOGO 161

// Saved-search name dialog (109).
#define IDC_SAVED_LIST 1000
#define IDC_SAVED_NAME 1001

// Organise collection (111).
#define IDC_ORGANIZE_LIST 1002
#define IDC_ORGANIZE_ARROWS 1006
#define IDC_ORGANIZE_ADD 1008
#define IDC_ORGANIZE_DELETE 1009
#define IDC_ORGANIZE_EDIT 1010
#define IDC_ORGANIZE_MOVE 1011
#define IDC_ORGANIZE_MOVE_HELP2 1030
#define IDC_ORGANIZE_MOVE_HELP1 1031

// Site form of the edit (114) and add-to-index (120) dialogs.
#define IDC_SITE_URL 1003
#define IDC_SITE_NAME 1004
#define IDC_SITE_DESCRIPTION 1005
#define IDC_ADD_CATEGORIES 1022
#define IDC_ADD_NEW_CATEGORY 1029

// Organise Index (115).
#define IDC_INDEX_LIST 1017
#define IDC_INDEX_ARROWS 1018
#define IDC_INDEX_CREATE 1019
#define IDC_INDEX_EDIT 1020
#define IDC_INDEX_DELETE 1021
#define IDC_INDEX_RENAME 1022

// Category name (116) and category choice (121).
#define IDC_CATEGORY_NAME 1020
#define IDC_SELECT_LIST 1022

// Engines-update prompt (123) and About box (124).
#define IDC_UPDATE_PICTURE 1036
#define IDC_UPDATE_AUTO 1025
#define IDC_ABOUT_LOGO 1032
#define IDC_ABOUT_VERSION 1033

// Preferences sheet: its pages' templates (General, Search Engines,
// Categories, Skins) and controls.
#define IDD_PREFS_CATEGORIES 127
#define IDD_PREFS_GENERAL 131
#define IDD_PREFS_ENGINES 132
#define IDD_PREFS_SKINS 133

#define IDC_MODE_SEARCH 1005
#define IDC_MODE_LINKS 1006
#define IDC_MODE_HOMEPAGE 1007
#define IDC_MODE_INDEX 1008
#define IDC_MODE_SAVED 1009

#define IDC_ENGINES_AVAILABLE 1006
#define IDC_ENGINES_SELECTED 1008
#define IDC_ENGINES_ADD 1019
#define IDC_ENGINES_REMOVE 1020
#define IDC_ENGINES_AUTO 1022
#define IDC_ENGINES_ADD_ALL 1023
#define IDC_ENGINES_DEFAULTS 1024

#define IDC_STOCK_LIST 1022
#define IDC_STOCK_RESTORE_ALL 1028
#define IDC_STOCK_RESTORE 1029

#define IDC_SKINS_LIST 1025
